#pragma once

#include "preset_handling/store/Preset.h"

/** The text of the favourites file: one record per favourite, its name, "|",
    its bank and ";", with nothing else between records (a factory favourite
    Pad and a user favourite Lead 1 in bank Drums read "Pad|;Lead 1|Drums;").
    No state; any thread. */
namespace favouritestext
{
struct Entry
{
    juce::String name;
    juce::String bank;
};

/** The entries of `text` in file order. An entry is the text up to the next
    ";" (the last one needs none); its name is the part before its first "|",
    its bank the part after it, both trimmed. Every entry is returned, empty
    ones included. */
juce::Array<Entry> parse (const juce::String& text);

/** The file text for `favourites`, in order; names and banks as they are. */
juce::String format (const juce::Array<preset>& favourites);

/** One text for a name and bank pair, different for every pair (the bank's
    length leads), to look pairs up by hash. */
juce::String keyOf (const juce::String& name, const juce::String& bank);
}
