#pragma once

#include <juce_core/juce_core.h>

/** The built-in option vocabularies of the preset browser. Entries are
    separated by "|"; each type group of `kstrPresetTypes` is a type, ",", and
    its comma-separated subtypes. Their exact texts (trailing separators
    included) are part of what the browser shows and compares against. */
extern const juce::String kstrPresetTypes;
extern const juce::String kstrPresetStylesGenres;
extern const juce::String kstrPresetStylesCharacteristics;
extern const juce::String kstrPresetStyles;

namespace presetvocabulary
{
/** Splits a type list of the form "Type,Sub,Sub|Type,Sub|..." into pairs of
    a type and its subtypes, in list order. The type and the subtype text are
    trimmed as a whole; the subtypes themselves are not trimmed, and empty
    ones are kept. A group without "," has no subtypes. */
juce::Array<std::pair<juce::String, juce::StringArray>> parseTypeGroups (const juce::String& typeList);
}
