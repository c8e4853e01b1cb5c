#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetNameRules.h"

#include <cstdlib>

// The current preset in the plug-in state: "PresetInfo" with "presetIndex"
// and "presetName", and "presetBank" since the bank tells two presets of one
// name apart. A restart must never name another preset than the one whose
// sound the state holds: "Save" would write that sound into the other one's
// file.

namespace
{
const juce::Identifier indexProperty ("presetIndex");
const juce::Identifier nameProperty ("presetName");
const juce::Identifier bankProperty ("presetBank");
}

void KRPresetHandler::describeCurrentPreset (juce::ValueTree& presetInfo) const
{
    presetInfo.setProperty (indexProperty, hasCurrentPreset() ? currentPresetIndex : -1, nullptr);
    presetInfo.setProperty (nameProperty, getPresetName(), nullptr);
    presetInfo.setProperty (bankProperty, getPresetBank(), nullptr);
}

void KRPresetHandler::restoreCurrentPreset (const juce::ValueTree& presetInfo)
{
    currentPresetName = presetInfo.getProperty (nameProperty, juce::String()).toString();
    const int savedIndex = presetInfo.getProperty (indexProperty, 0);
    const auto name = presetnames::normalise (currentPresetName);

    int found = -1;

    // -1 was saved when the sound was no listed preset's (and by earlier
    // versions, whose -1 named the newest user preset only on paper).
    if (savedIndex >= 0 && name.isNotEmpty())
    {
        if (presetInfo.hasProperty (bankProperty))
            found = indexOrNone (name, presetnames::normalise (presetInfo[bankProperty].toString()));
        else
            found = findRestoredPreset (savedIndex, name);
    }

    // Selected as selectPreset would select it, but not loaded: the restored
    // state holds the sound, unsaved edits included.
    nameCurrentPreset (found);
}

int KRPresetHandler::findRestoredPreset (int savedIndex, const juce::String& name) const
{
    if (const auto& atIndex = allPresets[savedIndex]; atIndex.name == name)
        return indexOrNone (name, atIndex.bank);

    // Every preset of that name, numbered as selectPreset numbers it (a
    // factory name by its first preset, a user one by its first in its bank).
    juce::Array<int> candidates;

    if (const int factory = getPresetIndex (name, {}); factory >= 0)
        candidates.add (factory);

    for (int j = 0; j < userPresets.size(); ++j)
        if (const auto& p = userPresets.getReference (j); p.name == name && getIndexFromUserPresets (name, p.bank) == j)
            candidates.add (factoryPresetNames.size() + j);

    const auto distance = [savedIndex] (int index) { return std::abs (static_cast<juce::int64> (index) - savedIndex); };
    int nearest = -1;

    for (const int candidate : candidates)
        if (nearest < 0 || distance (candidate) < distance (nearest))
            nearest = candidate;

    return nearest;
}
