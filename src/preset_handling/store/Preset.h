#pragma once

#include <juce_core/juce_core.h>

/** One preset as the store knows it: a plain value record, copied and
    returned by value everywhere.

    A new record carries the defaults below; a lookup that finds nothing
    returns such a record, recognisable by its empty `name`, `filePath` and
    `bank`. A user preset is identified by `name` and `bank` together, a
    factory preset by its `name` with an empty `bank`.
*/
struct preset
{
    juce::String name; ///< file name without extension, trimmed
    juce::String category { "Factory" };
    juce::String designer { "Halvorn" };
    juce::String description { "Classic music." };
    juce::String types;  ///< as stored in the file's "Info" element
    juce::String genres; ///< options, each followed by "|"
    juce::String styles;
    juce::String characteristics;
    juce::String filePath; ///< full path of the preset file
    juce::String bank;     ///< user bank folder name; empty for a factory preset
};

/** Name and bank of the preset selected last. */
struct KRSelectedPresetInfo
{
    juce::String name;
    juce::String bank;
};
