/*
 * Splits and joins the "|"-separated option strings; joining and then splitting keeps every
 * non-blank option.
 */
#include "preset_handling/browser/OptionStrings.h"

namespace optionstrings
{
juce::StringArray split (const juce::String& text)
{
    juce::StringArray pieces;
    pieces.addTokens (text, "|", {});

    juce::StringArray options;
    for (const auto& piece : pieces)
        if (piece.trim().isNotEmpty())
            options.add (piece);

    return options;
}

juce::String join (const juce::StringArray& options)
{
    juce::String text;

    for (const auto& option : options)
        text << option << "|";

    // For example, {"Pop", "Rock"} gives "Pop|Rock|", which split turns back into the same two.
    return text;
}
}
