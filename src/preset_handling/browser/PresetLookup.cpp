#include "preset_handling/browser/PresetLookup.h"

#include "preset_handling/store/KRPresetHandler.h"

PresetLookup::PresetLookup (const KRPresetHandler& store)
{
    // The same ranges the store's own look-ups read; the first record of a
    // key wins, as their scans stop at the first.
    const int users = juce::jmin (store.userPresetNames.size(), store.userPresets.size());
    const int factory = juce::jmin (store.factoryPresetNames.size(), store.allPresets.size());
    records.reserve ((size_t) (users + factory));

    for (int j = 0; j < users; ++j)
        if (const auto& p = store.userPresets.getReference (j); p.bank.isNotEmpty())
            records.try_emplace ({ p.name, p.bank }, &p);

    for (int i = 0; i < factory; ++i)
    {
        const auto& p = store.allPresets.getReference (i);
        records.try_emplace ({ p.name, {} }, &p);
    }
}

const preset* PresetLookup::find (const juce::String& name, const juce::String& bank) const
{
    const auto found = records.find ({ name, bank });
    return found != records.end() ? found->second : nullptr;
}
