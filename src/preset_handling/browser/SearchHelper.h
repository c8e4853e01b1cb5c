#pragma once

#include "preset_handling/browser/FilterOption.h"
#include "preset_handling/store/Preset.h"

#include <unordered_set>

class KRPresetHandler;

/** The preset browser's search state: the options that drive the filter and
    the presets it found. The store creates one, empty, when it is
    constructed and owns it, so the results outlive any browser page; the
    page fills it (see presetfilter::run). Message thread only. */
class SearchHelper
{
public:
    /** `store` must outlive this object (the store owns it). */
    explicit SearchHelper (KRPresetHandler* store);

    /** Appends a copy of `p` to the results unless a preset of the same name
        (exact, case-sensitive) is there already: the results hold one preset
        per name, the first one found. Constant time. */
    void checkAndAddToTheList (const preset& p);

    /** Empties the results and their names. */
    void clearResults();

    KRPresetHandler* presetHandler = nullptr;
    juce::Array<preset> searchResults;
    /** The options chosen on the browser page, each (family and text) at most once. */
    juce::Array<FilterOption> chosenOptions;
    /** The names of `searchResults`, in the same order. */
    juce::StringArray searchResultNames;

private:
    /** The same names, for the duplicate test. */
    std::unordered_set<juce::String> namesFound;
};
