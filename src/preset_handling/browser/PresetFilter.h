#pragma once

#include "preset_handling/browser/FilterOption.h"
#include "preset_handling/store/Preset.h"

class KRPresetHandler;
class SearchHelper;

/** The browser's filter: which presets the chosen options find. */
namespace presetfilter
{
/** The field of `p` that options of `family` are looked for in. */
const juce::String& fieldOf (const preset& p, FilterFamily family);

/** True when the option's text occurs (case-sensitive substring) in the
    field of its family: a type option in the types, a genre in the genres,
    and so on. */
bool matches (const preset& p, const FilterOption& option);

/** Fills the helper's results from its chosen options.

    No options: every factory preset, then every user preset, in the store's
    order (names repeated as they are). Otherwise a preset is found when, for
    every family that has chosen options, at least one of them occurs in its
    field (OR within a family, AND between families). Results are collected
    option by option in the order chosen, factory presets before user
    presets, and hold one preset per name: the first one found. The work
    grows with the number of options times the number of presets. */
void run (const KRPresetHandler& store, SearchHelper& helper);
}
