#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetNameRules.h"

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
    // With no preset named, -1 says so, and the name and bank are those of
    // the preset stepping goes on from (one that could not be loaded, say):
    // the next start steps on from there too.
    const bool named = hasCurrentPreset();
    const bool origin = ! named && stepOrigin.has_value();

    presetInfo.setProperty (indexProperty, named ? currentPresetIndex : -1, nullptr);
    presetInfo.setProperty (nameProperty, origin ? stepOrigin->record.name : getPresetName(), nullptr);
    presetInfo.setProperty (bankProperty, origin ? stepOrigin->record.bank : getPresetBank(), nullptr);
}

void KRPresetHandler::restoreCurrentPreset (const juce::ValueTree& presetInfo)
{
    const int savedIndex = presetInfo.getProperty (indexProperty, 0);
    const auto name = presetnames::normalise (presetInfo.getProperty (nameProperty, juce::String()).toString());

    int found = -1;

    if (name.isNotEmpty())
    {
        if (presetInfo.hasProperty (bankProperty))
            found = indexOrNone (name, presetnames::normalise (presetInfo[bankProperty].toString()));
        else
            found = findRestoredPreset (name);
    }

    // -1 was saved when the sound was no listed preset's (and by earlier
    // versions, whose -1 named the newest user preset only on paper): the
    // preset it names is where stepping goes on from, never the name of the
    // sound. Otherwise it is selected as selectPreset would select it, but
    // not loaded: the restored state holds the sound, unsaved edits included.
    if (savedIndex < 0)
    {
        nameCurrentPreset (-1);

        if (found >= 0)
            stepOrigin = StepOrigin { allPresets[found], found, -1, {} };

        return;
    }

    nameCurrentPreset (found);
}

int KRPresetHandler::findRestoredPreset (const juce::String& name) const
{
    // Without the bank the name alone must decide: where two presets carry
    // it (a user and a factory one, two banks), the one saved may be the one
    // deleted since, and naming the other would have "Save" write this sound
    // into its file. The saved index cannot tell them apart either: the
    // library numbers its presets anew at every start.
    int found = -1, carriers = 0;

    const int count = juce::jmin (factoryPresetNames.size() + userPresetNames.size(), allPresets.size());

    for (int i = 0; i < count; ++i)
    {
        if (allPresets.getReference (i).name == name)
        {
            found = i;
            ++carriers;
        }
    }

    return carriers == 1 ? found : -1;
}
