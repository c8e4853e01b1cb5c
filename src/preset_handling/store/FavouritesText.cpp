#include "preset_handling/store/FavouritesText.h"

namespace favouritestext
{
juce::Array<Entry> parse (const juce::String& text)
{
    juce::Array<Entry> entries;
    auto rest = text;

    while (rest.isNotEmpty())
    {
        const auto entry = rest.upToFirstOccurrenceOf (";", false, false);
        entries.add ({ entry.upToFirstOccurrenceOf ("|", false, false).trim(),
                       entry.fromFirstOccurrenceOf ("|", false, false).trim() });
        rest = rest.fromFirstOccurrenceOf (";", false, false);
    }

    return entries;
}

juce::String format (const juce::Array<preset>& favourites)
{
    juce::String text;

    for (const auto& f : favourites)
        text << f.name << "|" << f.bank << ";";

    return text;
}
}
