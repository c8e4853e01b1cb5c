#pragma once

#include <juce_core/juce_core.h>

/** The rules a preset or bank name must pass before the store lets it name a
    file or folder.

    Names come from users (the save dialog, bank creation) and from files
    (folder and file names, the favourites file). None of them may change which
    file is touched, so a name is refused when it is empty, "." or "..", holds
    a path separator or a control character, or starts with "~" or "." (home
    expansion, hidden and relative entries). ";" and "|" are refused too: they
    separate the records of the favourites file. Invisible formatting
    characters (a right-to-left override, a zero-width space) are refused, so
    two names that look alike are alike; the two joiners that some scripts and
    emoji need are allowed.

    Names are compared and written trimmed and in Unicode normal form C
    (`normalise`), so "Café" typed on one system and read from a file made on
    another is one name.

    Message thread or any other thread; no state.
*/
namespace presetnames
{
/** Ok, or a failure whose message says what is wrong with `name`, ready to
    show to the user. `what` names the kind of name in the message, e.g.
    "preset name" or "bank name". */
juce::Result checkName (const juce::String& name, const juce::String& what);

/** `name` without white space at either end, in Unicode normal form C. */
juce::String normalise (const juce::String& name);

/** The entry called `name` directly inside `folder`, after `checkName` and a
    check that the resulting path lies inside `folder`. On failure `result` is
    left unchanged and nothing is touched. */
juce::Result childInside (const juce::File& folder, const juce::String& name,
                          const juce::String& what, juce::File& result);
}
