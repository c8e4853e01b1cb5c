#pragma once

#include <juce_core/juce_core.h>

/** Which field of a preset a filter option is looked for in. An option
    takes the family of the pane it was chosen in, so the same text may be
    chosen twice: "Funk" as a genre and "Funk" as a style are two options. */
enum class FilterFamily
{
    type,           ///< the preset's types text
    genre,          ///< its genres
    style,          ///< its styles
    characteristic, ///< its characteristics
    designer,       ///< its designer
    bank            ///< its user bank (empty for a factory preset)
};

/** One chosen filter option: its text and the family it was chosen in. */
struct FilterOption
{
    FilterFamily family = FilterFamily::type;
    juce::String text;

    bool operator== (const FilterOption&) const = default;
};

/** The family's name as the player reads it ("Type", "Genre", ...). */
inline juce::String familyName (FilterFamily family)
{
    switch (family)
    {
        case FilterFamily::type: return "Type";
        case FilterFamily::genre: return "Genre";
        case FilterFamily::style: return "Style";
        case FilterFamily::characteristic: return "Characteristic";
        case FilterFamily::designer: return "Designer";
        case FilterFamily::bank: return "Bank";
    }

    return {};
}
