/*
 * Implements the browser's filter. fieldOf picks the preset field that a family is searched in,
 * and matches tests one option against that field. run groups the chosen options by family, then
 * keeps each preset that satisfies every non-empty group.
 */
#include "preset_handling/browser/PresetFilter.h"

#include "preset_handling/browser/SearchHelper.h"
#include "preset_handling/store/KRPresetHandler.h"

#include <array>

namespace presetfilter
{
const juce::String& fieldOf (const preset& p, FilterFamily family)
{
    switch (family)
    {
        case FilterFamily::type: return p.types;
        case FilterFamily::genre: return p.genres;
        case FilterFamily::style: return p.styles;
        case FilterFamily::characteristic: return p.characteristics;
        case FilterFamily::designer: return p.designer;
        // There is no return here: bank falls through to the return below, as does any value
        // outside the listed cases.
        case FilterFamily::bank: break;
    }

    return p.bank;
}

bool matches (const preset& p, const FilterOption& option)
{
    return fieldOf (p, option.family).contains (option.text);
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

    // One slot for each family value from 0 up to bank; the loop below uses each option's family,
    // cast to size_t, as its index.
    constexpr auto familyCount = (size_t) FilterFamily::bank + 1;
    std::array<juce::Array<FilterOption>, familyCount> byFamily;

    for (const auto& option : helper.chosenOptions)
        byFamily[(size_t) option.family].add (option);

    const auto passesEveryFamily = [&byFamily] (const preset& p) {
        for (const auto& options : byFamily)
            if (! options.isEmpty() && std::none_of (options.begin(), options.end(), [&p] (const FilterOption& o) { return matches (p, o); }))
                return false;

        return true;
    };

    // A preset can be met once under each option it matches; passesEveryFamily alone decides
    // whether it is found. With genre "Funk" and style "Jazz", a preset whose genres hold Funk and
    // whose styles hold Jazz is met under Funk and again under Jazz.
    for (const auto& option : helper.chosenOptions)
        for (const auto* list : { &store.factoryPresets, &store.userPresets })
            for (const auto& p : *list)
                if (matches (p, option) && passesEveryFamily (p))
                    helper.checkAndAddToTheList (p);
}
}
