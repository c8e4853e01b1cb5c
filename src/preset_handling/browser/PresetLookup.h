#pragma once

#include "preset_handling/store/Preset.h"

#include <unordered_map>

class KRPresetHandler;

/** The store's records by name and bank, for many look-ups in a row: made in
    one pass over the library, each look-up then takes constant time, so
    filling a list of n presets grows with n, not with its square.

    A look-up answers as KRPresetHandler::getPresetFromAllPresets does: with a
    bank, the first user preset of that name in that bank; without, the
    first factory preset of that name. The records are the store's own, not
    copies: the object is only valid until the store's lists change, and is
    meant to live for one refill. Message thread only. */
class PresetLookup
{
public:
    explicit PresetLookup (const KRPresetHandler& store);

    /** The store's record, or null when it knows no such preset. */
    const preset* find (const juce::String& name, const juce::String& bank) const;

    /** A name and a bank, as one key. */
    struct Key
    {
        juce::String name, bank;

        bool operator== (const Key&) const = default;
    };

    struct KeyHash
    {
        size_t operator() (const Key& key) const noexcept { return key.name.hash() * 31u + key.bank.hash(); }
    };

private:
    std::unordered_map<Key, const preset*, KeyHash> records;
};
