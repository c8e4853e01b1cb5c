#pragma once

#include <juce_core/juce_core.h>

/** Option strings: the store's option lists and a preset's genres, styles and
    characteristics hold their options separated by "|". */
namespace optionstrings
{
/** The options of `text`: split at every "|" (quotes mean nothing), empty and
    blank pieces dropped, the rest kept as they are, in order, duplicates
    included. */
juce::StringArray split (const juce::String& text);

/** Each option followed by "|": the form a saved preset stores. */
juce::String join (const juce::StringArray& options);
}
