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

/** A preset the state names beside the current one by two properties: its
    name and its bank. */
struct NeighbourProperties
{
    juce::Identifier name, bank;
};

// The presets on either side of a step origin that has left the lists (it
// was deleted, or its file was found gone): the next start no longer lists
// it, and finds its place by them.
const NeighbourProperties nextPreset { "nextPresetName", "nextPresetBank" };
const NeighbourProperties previousPreset { "previousPresetName", "previousPresetBank" };
const NeighbourProperties nextFavourite { "nextFavouriteName", "nextFavouriteBank" };
const NeighbourProperties previousFavourite { "previousFavouriteName", "previousFavouriteBank" };

void describeNeighbour (juce::ValueTree& presetInfo, const NeighbourProperties& properties, const preset* neighbour)
{
    if (neighbour == nullptr)
    {
        presetInfo.removeProperty (properties.name, nullptr);
        presetInfo.removeProperty (properties.bank, nullptr);
        return;
    }

    presetInfo.setProperty (properties.name, neighbour->name, nullptr);
    presetInfo.setProperty (properties.bank, neighbour->bank, nullptr);
}

std::pair<juce::String, juce::String> neighbourOf (const juce::ValueTree& presetInfo, const NeighbourProperties& properties)
{
    return { presetnames::normalise (presetInfo[properties.name].toString()),
             presetnames::normalise (presetInfo[properties.bank].toString()) };
}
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

    // An origin that has left the lists is found at the next start by the
    // presets it stood between (none at an end of a list).
    const preset *next = nullptr, *previous = nullptr, *nextFav = nullptr, *previousFav = nullptr;

    if (origin && indexOrNone (stepOrigin->record.name, stepOrigin->record.bank) < 0)
    {
        const auto at = [] (const juce::Array<preset>& list, int count, int i) {
            return juce::isPositiveAndBelow (i, count) ? &list.getReference (i) : nullptr;
        };

        const int listed = juce::jmin (factoryPresetNames.size() + userPresetNames.size(), allPresets.size());
        const int favourites = juce::jmin (favouritePresetNames.size(), favouritePresets.size());
        const int place = stepOrigin->place;

        next = at (allPresets, listed, place);
        previous = at (allPresets, listed, stepOrigin->placeBefore.value_or (place - 1));

        if (const int favouritePlace = stepOrigin->favouritePlace; favouritePlace >= 0)
        {
            nextFav = at (favouritePresets, favourites, favouritePlace);
            previousFav = at (favouritePresets, favourites, favouritePlace - 1);
        }
    }

    describeNeighbour (presetInfo, nextPreset, next);
    describeNeighbour (presetInfo, previousPreset, previous);
    describeNeighbour (presetInfo, nextFavourite, nextFav);
    describeNeighbour (presetInfo, previousFavourite, previousFav);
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
        else if (name.isNotEmpty())
            restoreGoneStepOrigin (presetInfo, name);

        return;
    }

    nameCurrentPreset (found);
}

void KRPresetHandler::restoreGoneStepOrigin (const juce::ValueTree& presetInfo, const juce::String& name)
{
    // The presets it stood between, wherever this start lists them: those
    // saved in the last session, say, are now where the scan finds them.
    const auto listedAt = [&] (const NeighbourProperties& properties) {
        const auto [n, b] = neighbourOf (presetInfo, properties);
        return n.isEmpty() ? -1 : indexOrNone (n, b);
    };

    const auto favouriteAt = [&] (const NeighbourProperties& properties) {
        const auto [n, b] = neighbourOf (presetInfo, properties);
        return n.isEmpty() ? -1 : favouriteIndexOf (n, b);
    };

    // Where the next step lands: on the one that followed it, else just
    // after the one before it; -1 when neither is there.
    const auto placeBetween = [] (int next, int previous) {
        if (next >= 0)
            return next;

        return previous >= 0 ? previous + 1 : -1;
    };

    const int next = listedAt (nextPreset), previous = listedAt (previousPreset);
    const int nextFav = favouriteAt (nextFavourite), previousFav = favouriteAt (previousFavourite);

    if (next < 0 && previous < 0 && nextFav < 0 && previousFav < 0)
        return;

    StepOrigin origin;
    origin.record.name = name;
    origin.record.bank = presetnames::normalise (presetInfo[bankProperty].toString());
    origin.place = placeBetween (next, previous);
    origin.favouritePlace = placeBetween (nextFav, previousFav);

    if (previous >= 0 && previous != origin.place - 1)
        origin.placeBefore = previous;

    stepOrigin = origin;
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
