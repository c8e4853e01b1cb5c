#pragma once

#include "preset_handling/store/Preset.h"

/** Orders preset records for `juce::Array::sort`.

    With `attribute` "Name" records compare by `name`, code point by code
    point and case-sensitively (capitals before small letters, a name before
    the longer names it begins). Any other attribute makes all records equal.
*/
struct ComparatorForPresetSort
{
    juce::String attribute;

    int compareElements (const preset& first, const preset& second) const
    {
        if (attribute != "Name")
            return 0;

        return first.name.compare (second.name);
    }
};
