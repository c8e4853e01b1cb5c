#pragma once

#include <juce_core/juce_core.h>

/** One entry of the tooltip table: how a parameter's value is written in its
    tooltip and the description the status bar shows for it. A plain value
    type; a default entry (for a parameter the table does not name) writes
    the value with no decimals and has no description. */
struct ToolTipComponentData
{
    juce::String name;
    int formatDecimal = 0; ///< decimal places; -1 = not given (2 are used)
    juce::String suffix;   ///< appended to the value, at most its first 8 characters
    bool hasSuffix = false;
    juce::String prefix; ///< put before the value
    bool hasPrefix = false;
    float multiplier = 0.0f; ///< a number is multiplied by it; 0 = none
    bool hasMultiplier = false;
    juce::StringArray engineValues;   ///< values written with one decimal ...
    juce::StringArray readableValues; ///< ... and the words shown for them, by position
    juce::String description;         ///< one line for the status bar
    bool hasDescription = false;
};
