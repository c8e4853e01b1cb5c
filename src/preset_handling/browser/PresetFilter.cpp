#include "preset_handling/browser/PresetFilter.h"

#include "preset_handling/browser/OptionStrings.h"
#include "preset_handling/browser/SearchHelper.h"
#include "preset_handling/store/KRPresetHandler.h"

#include <map>

namespace presetfilter
{
namespace
{
bool isTypeOption (const KRPresetHandler& store, const juce::String& option)
{
    for (juce::HashMap<juce::String, juce::StringArray>::Iterator i (store.typeMap); i.next();)
        if (i.getKey() == option || i.getValue().contains (option))
            return true;

    return false;
}
}

Family familyOf (const KRPresetHandler& store, const juce::String& option)
{
    if (isTypeOption (store, option))
        return Family::type;

    if (optionstrings::split (store.defaultGenres + "|" + store.userGenres).contains (option))
        return Family::genre;

    if (optionstrings::split (store.defaultStyles + "|" + store.userStyles).contains (option))
        return Family::style;

    if (optionstrings::split (store.defaultCharacteristics + "|" + store.userCharacteristics).contains (option))
        return Family::characteristic;

    return Family::other;
}

bool matches (const preset& p, const juce::String& option)
{
    for (const auto* field : { &p.designer, &p.types, &p.genres, &p.styles, &p.characteristics })
        if (field->contains (option))
            return true;

    return false;
}

void run (const KRPresetHandler& store, SearchHelper& helper)
{
    helper.clearResults();

    if (helper.chosenOptions.isEmpty())
    {
        helper.searchResults.addArray (store.factoryPresets);
        helper.searchResults.addArray (store.userPresets);
        return;
    }

    std::map<Family, juce::StringArray> byFamily;
    for (const auto& option : helper.chosenOptions)
        byFamily[familyOf (store, option)].add (option);

    const auto passesEveryFamily = [&byFamily] (const preset& p) {
        for (const auto& entry : byFamily)
            if (std::none_of (entry.second.begin(), entry.second.end(), [&p] (const juce::String& o) { return matches (p, o); }))
                return false;

        return true;
    };

    for (const auto& option : helper.chosenOptions)
        for (const auto* list : { &store.factoryPresets, &store.userPresets })
            for (const auto& p : *list)
                if (matches (p, option) && passesEveryFamily (p))
                    helper.checkAndAddToTheList (p);
}
}
