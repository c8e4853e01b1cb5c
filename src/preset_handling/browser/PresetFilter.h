#pragma once

#include "preset_handling/store/Preset.h"

class KRPresetHandler;
class SearchHelper;

/** The browser's filter: which presets the chosen options find. */
namespace presetfilter
{
/** The family an option belongs to, by where the store's vocabularies list
    it: a preset type or subtype, else a genre, a style, a characteristic
    (built-in or the user's), else anything else (a designer, a bank). */
enum class Family
{
    type,
    genre,
    style,
    characteristic,
    other
};

Family familyOf (const KRPresetHandler& store, const juce::String& option);

/** True when `option` occurs (case-sensitive substring) in p's designer,
    types, genres, styles or characteristics. */
bool matches (const preset& p, const juce::String& option);

/** Fills the helper's results from its chosen options.

    No options: every factory preset, then every user preset, in the store's
    order (names repeated as they are). Otherwise a preset is found when, for
    every family that has chosen options, at least one of them occurs in it
    (OR within a family, AND between families). Results are collected option
    by option in the order chosen, factory presets before user presets, and
    hold one preset per name: the first one found. */
void run (const KRPresetHandler& store, SearchHelper& helper);
}
