#pragma once

#include <juce_core/juce_core.h>

/** Hands a folder or a web address to the desktop, which opens it in the
    program the user chose for it (a file manager, a web browser).

    The desktop's opener is `xdg-open`. It is started as an argument list,
    never through a shell, so no character of a path or address (blanks,
    quotes, "$(...)", ";") can change what is run. The program is started
    detached: nothing waits for it, and it leaves no zombie process behind.

    Message thread or any other thread; no state.
*/
namespace platform
{
/** Starts `command` (program name first, looked up on PATH, then its
    arguments) as a detached process. Returns false, with the reason in
    `whyNot` when given, when the program could not be started (not
    found, not executable, no process to spare); true once it runs. Its
    exit status is not waited for. */
bool startDetached (const juce::StringArray& command, juce::String* whyNot = nullptr);

/** Asks the desktop to open `pathOrAddress` (`xdg-open <pathOrAddress>`),
    an absolute path or a full address. True when the opener could be
    started; an empty target or one starting with "-" (which the opener
    would take for an option) is refused. */
bool openWithDesktop (const juce::String& pathOrAddress, juce::String* whyNot = nullptr);
}
