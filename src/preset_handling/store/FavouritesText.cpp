#include "preset_handling/store/FavouritesText.h"

namespace favouritestext
{
juce::Array<Entry> parse (const juce::String& text)
{
    juce::Array<Entry> entries;

    // One walk over the text: cutting the rest off a string after each entry
    // would copy it again every time.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto start = p;
        auto bar = p;
        bool hasBar = false;

        for (; ! p.isEmpty() && *p != ';'; ++p)
        {
            if (! hasBar && *p == '|')
            {
                bar = p;
                hasBar = true;
            }
        }

        entries.add ({ juce::String (start, hasBar ? bar : p).trim(),
                       hasBar ? juce::String (bar + 1, p).trim() : juce::String() });

        if (! p.isEmpty())
            ++p; // past the ";"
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

juce::String keyOf (const juce::String& name, const juce::String& bank)
{
    return juce::String (bank.length()) + ":" + bank + name;
}
}
