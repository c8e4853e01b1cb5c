#include "preset_handling/browser/PresetTypes.h"

#include "preset_handling/store/KRPresetHandler.h"
#include "preset_handling/store/PresetVocabularies.h"

namespace presettypes
{
juce::StringArray keysInOrder (const KRPresetHandler& store)
{
    // The map is a hash map: its own order is fixed but arbitrary.
    juce::StringArray keys;

    for (const auto& group : presetvocabulary::parseTypeGroups (kstrPresetTypes))
        if (store.typeMap.contains (group.first))
            keys.addIfNotAlreadyThere (group.first);

    for (juce::HashMap<juce::String, juce::StringArray>::Iterator i (store.typeMap); i.next();)
        keys.addIfNotAlreadyThere (i.getKey());

    return keys;
}
}
