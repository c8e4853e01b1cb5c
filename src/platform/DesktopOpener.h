#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Hands a folder or a web address to the desktop, which opens it in the
    program the user chose for it (a file manager, a web browser).

    The desktop's opener is `xdg-open`. It is started as an argument list,
    never through a shell, so no character of a path or address (blanks,
    quotes, "$(...)", ";") can change what is run. The program is started
    detached: nothing waits for it, and it leaves no zombie process behind.
*/
namespace platform
{
/** Starts `command` (program name first, looked up on PATH, then its
    arguments) as a detached process. Returns false, with the reason in
    `whyNot` when given, when the program could not be started (not
    found, not executable, no process to spare); true once it runs.

    Its exit status is not waited for. Given `endReport`, a process of the
    program's own waits for it instead and writes its status (as from
    `waitpid`, an `int`) into a pipe whose reading end, without blocking,
    lands in `*endReport` for the caller to read and close; -1 when the
    program could not be started. Any thread; no state. */
bool startDetached (const juce::StringArray& command, juce::String* whyNot = nullptr, int* endReport = nullptr);

/** Asks the desktop to open `pathOrAddress` (`xdg-open <pathOrAddress>`),
    an absolute path or a full address. True when the opener could be
    started; an empty target or one starting with "-" (which the opener
    would take for an option) is refused. `endReport` as for
    `startDetached`. Any thread; no state. */
bool openWithDesktop (const juce::String& pathOrAddress, juce::String* whyNot = nullptr, int* endReport = nullptr);

/** Opens folders and addresses with the desktop and tells when one could
    not be opened: at once when the opener cannot be started (it is not
    installed), or when it gives up within `patienceMs` (it found no program
    for the target). An opener still running by then is taken to be doing
    its work: a web browser it started may run for hours.

    Message thread only. */
class DesktopOpening : private juce::Timer
{
public:
    /** Told why a target could not be opened, in words for the player. */
    using Failed = std::function<void (const juce::String& whyNot)>;

    DesktopOpening() = default;
    ~DesktopOpening() override;

    /** Opens `pathOrAddress`; `onFailure` runs on the message thread if it
        cannot be, at once or later (never after this object has gone). An
        opening still watched is no longer. */
    void open (const juce::String& pathOrAddress, Failed onFailure);

    /** How long an opener that has not ended counts as still trying. */
    static constexpr int patienceMs = 10000;

private:
    void timerCallback() override;
    void stopWatching();

    int endReport = -1;
    juce::uint32 startedMs = 0;
    Failed failed;

    JUCE_DECLARE_NON_COPYABLE (DesktopOpening)
};
}
