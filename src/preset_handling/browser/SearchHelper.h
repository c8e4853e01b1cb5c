#pragma once

#include "preset_handling/store/Preset.h"

class KRPresetHandler;

/** The preset browser's search state: the records and names of the current
    result, and the store it searches. The store creates one, empty, when it is
    constructed and owns it; the browser fills it. Message thread only. */
class SearchHelper
{
public:
    /** `store` must outlive this object (the store owns it). */
    explicit SearchHelper (KRPresetHandler* store);

    KRPresetHandler* presetHandler = nullptr;
    juce::Array<preset> searchResults;
    juce::StringArray searchResultNames;
    juce::StringArray searchTerms;
    bool searchActive = false;
};
