#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetNameRules.h"

#include <cmath>

// Lookup, stepping and selection over the global preset index. Out-of-range
// reads are safe by construction: juce::Array and juce::StringArray return a
// new record or an empty string for any position outside the list.

juce::String KRPresetHandler::getPresetName() const
{
    const int i = currentPresetIndex;
    const int numFactory = factoryPresetNames.size();

    if (i >= 0 && i < numFactory)
    {
        const auto& name = factoryPresetNames[i];
        return name.isNotEmpty() ? name : allPresets[i].name;
    }

    if (i == -1)
        return userPresetNames[userPresetNames.size() - 1];

    if (i >= numFactory)
        return allPresets[i].name;

    return {};
}

juce::String KRPresetHandler::getPresetBank() const
{
    const int i = currentPresetIndex;
    const int numFactory = factoryPresetNames.size();

    if (i == -1)
        return userPresets[userPresetNames.size() - 1].bank;

    if (i >= numFactory)
        return userPresets[i - numFactory].bank;

    return {};
}

int KRPresetHandler::getPresetIndex (const juce::String& name, const juce::String& bank) const
{
    if (bank.isEmpty())
        return factoryPresetNames.indexOf (name);

    const int j = getIndexFromUserPresets (name, bank);
    const int numFactory = factoryPresetNames.size();

    // One past the last valid index, not -1: callers tell a missing user
    // preset from a missing factory one by this.
    return j >= 0 ? numFactory + j : numFactory + userPresetNames.size();
}

int KRPresetHandler::getIndexFromUserPresets (juce::String name, juce::String bank) const
{
    for (int j = 0; j < userPresets.size(); ++j)
        if (userPresets.getReference (j).name == name && userPresets.getReference (j).bank == bank)
            return j;

    return -1;
}

preset KRPresetHandler::getPresetFromUserPresets (const juce::String& name, const juce::String& bank) const
{
    const int count = juce::jmin (userPresetNames.size(), userPresets.size());

    for (int j = 0; j < count; ++j)
        if (userPresets.getReference (j).name == name && userPresets.getReference (j).bank == bank)
            return userPresets[j];

    return {};
}

preset KRPresetHandler::getPresetFromAllPresets (const juce::String& name, const juce::String& bank) const
{
    if (bank.isNotEmpty())
        return getPresetFromUserPresets (name, bank);

    const int count = juce::jmin (factoryPresetNames.size(), allPresets.size());

    for (int i = 0; i < count; ++i)
        if (allPresets.getReference (i).name == name)
            return allPresets[i];

    return {};
}

int KRPresetHandler::getPresetIndexIfPreset (const preset& p, const juce::Array<preset>& presets)
{
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).name == p.name && presets.getReference (i).filePath == p.filePath)
            return i;

    return -1;
}

//==============================================================================
void KRPresetHandler::selectPreset (float index, const juce::String& name, const juce::String& bank)
{
    // Truncated toward zero; a value no int can hold (or NaN) names no preset.
    const bool representable = std::isfinite (index) && std::abs (index) < 2.0e9f;
    currentPresetIndex = representable ? static_cast<int> (index) : -1;

    const auto atIndex = allPresets[currentPresetIndex];
    preset chosen;
    juce::String keyName, keyBank;

    if (name.isNotEmpty())
    {
        chosen = getPresetFromAllPresets (name, bank);
        keyName = name;
        keyBank = bank;
    }
    else
    {
        // Resolving through the name makes a duplicated factory name select
        // the first preset of that name.
        chosen = getPresetFromAllPresets (atIndex.name, atIndex.bank);
        keyName = chosen.name;
        keyBank = chosen.bank;
    }

    currentPresetIndex = getPresetIndex (keyName, keyBank);
    selectedPresetInfo = { chosen.name, chosen.bank };
    selectedPresetFile = chosen.filePath;

    loadPreset (selectedPresetFile);
}

void KRPresetHandler::stepThroughPresets (int step)
{
    if (! favouritesOnly)
    {
        const int last = factoryPresetNames.size() + userPresetNames.size() - 1;
        const int wanted = currentPresetIndex + step;
        currentPresetIndex = wanted < 0 ? 0 : juce::jmin (wanted, last);
    }
    else
    {
        if (const int target = favouriteStepTarget (step); target >= 0)
            currentPresetIndex = getPresetIndex (favouritePresetNames[target], favouritePresets[target].bank);

        if (currentPresetIndex == -1)
            return;
    }

    selectPreset (static_cast<float> (currentPresetIndex), getPresetName(), getPresetBank());
}

int KRPresetHandler::favouriteStepTarget (int step) const
{
    const int count = favouritePresetNames.size();

    if (count == 0)
        return -1;

    const int current = favouritePresetNames.indexOf (getPresetName());

    if (current < 0)
        return 0;

    if (step >= 1 && current < count - 1)
        return current + 1;

    if (step < 0 && current >= 1)
        return current - 1;

    return -1; // at an end, or no step: the current preset is loaded again
}

//==============================================================================
void KRPresetHandler::restoreCurrentPreset (int savedIndex, const juce::String& savedName)
{
    const int found = findRestoredPreset (savedIndex, presetnames::normalise (savedName));
    currentPresetIndex = found >= 0 ? found : savedIndex;

    // Selected as selectPreset would select it, but not loaded: the restored
    // state holds the sound, unsaved edits included.
    const auto current = getPresetFromAllPresets (getPresetName(), getPresetBank());
    selectedPresetInfo = { current.name, current.bank };
    selectedPresetFile = current.filePath;
}

int KRPresetHandler::findRestoredPreset (int savedIndex, const juce::String& name) const
{
    if (name.isEmpty())
        return -1;

    if (const auto& atIndex = allPresets[savedIndex]; atIndex.name == name)
        return getPresetIndex (name, atIndex.bank);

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

//==============================================================================
void KRPresetHandler::updatePresetsDataAfterDelete (const preset& p)
{
    int inAll = -1;

    for (int i = 0; i < allPresets.size() && inAll < 0; ++i)
        if (allPresets.getReference (i).name == p.name && allPresets.getReference (i).bank == p.bank)
            inAll = i;

    const int inUser = getIndexFromUserPresets (p.name, p.bank);

    if (inAll < 0 || inUser < 0)
        return;

    const auto record = getPresetFromAllPresets (p.name, p.bank);

    if (record.bank.isNotEmpty())
        removeFavUserPreset (record);
    else
        removeFavFactoryPreset (record);

    allPresets.remove (inAll);
    userPresets.remove (inUser);

    auto& bankPresets = bankMap.getReference (p.bank);

    if (const int inBank = getPresetIndexIfPreset (p, bankPresets); inBank >= 0)
        bankPresets.remove (inBank);

    userPresetNames.remove (inUser);
}
