#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Replacing a file so that a crash, a kill or a full disk never leaves a part
    of it behind.

    The new content goes to a temporary file in the target's folder, named
    "." + target name + ".tmp-" + 8 hexadecimal digits (hidden, so a listing of
    preset files never shows one). Every write is checked, the data is synced,
    and only then does the temporary file take the target's place in one
    rename. A short write (a full disk, a file-size limit) or any other failure
    removes the temporary file and leaves the target exactly as it was, and
    says so where there was a target.

    When the target is a symbolic link, the file it leads to (through any
    further links) is the one replaced, the same way, with the temporary file
    beside it: the link stays. A chain of links that never ends fails. Asked
    not to follow links (`Links::replace`), the writer replaces the link
    itself with the new file and leaves what it led to as it was.

    A temporary file that a kill left behind is recognised by its name alone
    (`isLeftoverTemporary`) and removed by `removeLeftoverTemporaries`, which
    the program runs over its own folders at start.

    Any thread; no state. Two writers of one target at the same time each
    succeed or fail as a whole; the last rename wins.
*/
namespace platform::atomicfile
{
/** The longest target file name, in bytes of UTF-8, whose temporary file name
    still fits the file system's limit of 255 bytes per name. */
constexpr int maxTargetNameBytes = 255 - 14;

/** What a write does with a target that is a symbolic link. */
enum class Links
{
    follow, ///< the file the link leads to gets the content; the link stays
    replace ///< the link itself is replaced by the new file
};

/** The system's words for the error number `error`, as every message of the
    program gives them after a colon: starting in lower case, without a full
    stop ("permission denied", "read-only file system"); a full disk (no
    space, a quota or a file-size limit reached) is "the disk is full". */
juce::String systemReason (int error);

/** The file a write to `target` replaces: `target` itself, or with
    Links::follow the file its chain of symbolic links ends at (which may not
    exist yet). Nothing for a chain of links that never ends. */
std::optional<juce::File> fileReplaced (const juce::File& target, Links links);

/** Replaces the whole content of `target` with `numBytes` bytes at `data`.
    The target's folder must exist. On failure the result's message names the
    file and what went wrong, in words fit for the user. */
juce::Result replaceWith (const juce::File& target, const void* data, size_t numBytes, Links links = Links::follow);

/** The same with `text` as UTF-8, without a byte-order mark, line ends as they are. */
juce::Result replaceWithText (const juce::File& target, const juce::String& text, Links links = Links::follow);

/** True when `file` has the name of a temporary file this writer makes. */
bool isLeftoverTemporary (const juce::File& file);

/** Removes every file directly inside `folder` that `isLeftoverTemporary`
    recognises (nothing deeper, no folder, no symbolic link), and returns how
    many were removed. Call only where no save is running: at start. */
int removeLeftoverTemporaries (const juce::File& folder);
}
