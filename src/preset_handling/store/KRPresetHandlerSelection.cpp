#include "preset_handling/store/KRPresetHandler.h"

#include <cmath>

// Lookup, stepping and selection over the global preset index. Out-of-range
// reads are safe by construction: juce::Array and juce::StringArray return a
// new record or an empty string for any position outside the list.
//
// Index -1 names no preset, never one by default: a program change past the
// library's end, a favourite whose preset is gone or a restore that finds
// nothing would otherwise leave the strip naming a preset whose file "Save"
// then overwrites with the sound playing.

juce::String KRPresetHandler::getPresetName() const
{
    const int i = currentPresetIndex;
    const int numFactory = factoryPresetNames.size();

    if (i >= 0 && i < numFactory)
    {
        const auto& name = factoryPresetNames[i];
        return name.isNotEmpty() ? name : allPresets[i].name;
    }

    if (i >= numFactory)
        return allPresets[i].name;

    return {};
}

juce::String KRPresetHandler::getPresetBank() const
{
    const int i = currentPresetIndex;
    const int numFactory = factoryPresetNames.size();

    if (i >= numFactory)
        return userPresets[i - numFactory].bank;

    return {};
}

bool KRPresetHandler::hasCurrentPreset() const
{
    return juce::isPositiveAndBelow (currentPresetIndex, factoryPresetNames.size() + userPresetNames.size());
}

void KRPresetHandler::clearCurrentPreset()
{
    currentPresetIndex = -1;
    selectedPresetInfo = {};
    selectedPresetFile.clear();
    stepOrigin.reset();
}

void KRPresetHandler::nameCurrentPreset (int index)
{
    stepOrigin.reset();
    currentPresetIndex = index;

    if (! hasCurrentPreset())
        return clearCurrentPreset();

    const auto current = getPresetFromAllPresets (getPresetName(), getPresetBank());
    selectedPresetInfo = { current.name, current.bank };
    selectedPresetFile = current.filePath;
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

int KRPresetHandler::indexOrNone (const juce::String& name, const juce::String& bank) const
{
    const int index = getPresetIndex (name, bank);
    return juce::isPositiveAndBelow (index, factoryPresetNames.size() + userPresetNames.size()) ? index : -1;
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
    stepOrigin.reset();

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

    // The sound stays as it is when nothing matched (loadPreset is given no
    // file), so no preset may be named for it.
    if (const int found = indexOrNone (keyName, keyBank); found >= 0 && chosen.filePath.isNotEmpty())
    {
        currentPresetIndex = found;
        selectedPresetInfo = { chosen.name, chosen.bank };
        selectedPresetFile = chosen.filePath;
    }
    else
    {
        clearCurrentPreset();
    }

    loadPreset (selectedPresetFile);
}

void KRPresetHandler::stepThroughPresets (int step)
{
    if (! favouritesOnly)
    {
        const int last = factoryPresetNames.size() + userPresetNames.size() - 1;
        const int wanted = hasCurrentPreset() ? currentPresetIndex + step : stepTargetFromNoPreset (step);
        currentPresetIndex = wanted < 0 ? 0 : juce::jmin (wanted, last);
        selectPreset (static_cast<float> (currentPresetIndex), getPresetName(), getPresetBank());
        return;
    }

    if (const int target = favouriteStepTarget (step); target >= 0)
        return selectPreset (-1.0f, favouritePresetNames[target], favouritePresets.getReference (target).bank);

    // No favourite to go to: the current preset is loaded again, or the one
    // that could not be loaded, as stepping through all presets does at an
    // end; with neither there is nothing to load.
    if (hasCurrentPreset())
        selectPreset (static_cast<float> (currentPresetIndex), getPresetName(), getPresetBank());
    else if (const auto unloadable = getUnloadablePreset(); unloadable.name.isNotEmpty())
        selectPreset (-1.0f, unloadable.name, unloadable.bank);
}

int KRPresetHandler::stepTargetFromNoPreset (int step) const
{
    if (! stepOrigin.has_value())
        return -1 + step;

    // Still listed: on from where it stands now. Gone (deleted, or its file
    // was found missing, and the list closed up behind it): the preset that
    // followed it stands at its place.
    if (const int at = indexOrNone (stepOrigin->record.name, stepOrigin->record.bank); at >= 0)
        return at + step;

    if (step > 0)
        return stepOrigin->place + step - 1;

    return stepOrigin->placeBefore.value_or (stepOrigin->place - 1) + step + 1;
}

int KRPresetHandler::favouriteStepOrigin() const
{
    // By name and bank: a user preset and a factory preset of one name are
    // two favourites, and stepping from one must reach the other. A
    // favourite that could not be loaded is found too, also once its file
    // is gone (the favourite stays, shown as missing).
    if (hasCurrentPreset())
        return favouriteIndexOf (getPresetName(), getPresetBank());

    if (stepOrigin.has_value())
        return favouriteIndexOf (stepOrigin->record.name, stepOrigin->record.bank);

    return -1;
}

int KRPresetHandler::favouriteIndexOf (const juce::String& name, const juce::String& bank) const
{
    const int count = juce::jmin (favouritePresetNames.size(), favouritePresets.size());

    for (int i = 0; i < count; ++i)
        if (favouritePresetNames[i] == name && favouritePresets.getReference (i).bank == bank)
            return i;

    return -1;
}

int KRPresetHandler::favouriteStepTarget (int step) const
{
    const int count = juce::jmin (favouritePresetNames.size(), favouritePresets.size());
    const int current = favouriteStepOrigin();

    // A favourite whose preset is gone is passed over, and so is one that
    // stands for the current preset again (a factory favourite added twice):
    // either would leave the step where it was, and the next step too.
    const auto leadsSomewhere = [this] (int i) {
        const int index = indexOrNone (favouritePresetNames[i], favouritePresets.getReference (i).bank);
        return index >= 0 && index != currentPresetIndex;
    };

    const auto firstFrom = [count, &leadsSomewhere] (int from, int direction) {
        for (int i = from; i >= 0 && i < count; i += direction)
            if (leadsSomewhere (i))
                return i;

        return -1;
    };

    const int direction = step > 0 ? 1 : -1;

    if (current >= 0)
        return step == 0 ? -1 : firstFrom (current + direction, direction); // -1 at an end: the current preset is loaded again

    // A step origin that was a favourite and has left the favourites (it was
    // deleted): the favourite that followed it stands at its place.
    if (stepOrigin.has_value() && ! hasCurrentPreset() && stepOrigin->favouritePlace >= 0 && step != 0)
        return firstFrom (step > 0 ? stepOrigin->favouritePlace : stepOrigin->favouritePlace - 1, direction);

    return firstFrom (0, 1);
}

//==============================================================================
void KRPresetHandler::updatePresetsDataAfterDelete (const preset& p)
{
    // User presets only: the store's own record of the name and bank.
    const int inUser = getIndexFromUserPresets (p.name, p.bank);

    if (inUser < 0)
        return;

    const auto record = userPresets[inUser];
    removeFavUserPreset (record);
    forgetListedPreset (record.filePath);
}

void KRPresetHandler::presetSaved (const preset& record)
{
    const auto putInto = [&record] (juce::Array<preset>& list) {
        const auto i = getPresetIndexIfPreset (record, list);

        if (i < 0)
            list.add (record);
        else
            list.set (i, record);

        return i;
    };

    putInto (allPresets);
    putInto (bankMap.getReference (record.bank));

    if (putInto (userPresets) < 0)
        userPresetNames.add (record.name);

    // The saved file holds the sound now: it is named as a selection names
    // a preset, and stepping goes on from it.
    nameCurrentPreset (indexOrNone (record.name, record.bank));
}
