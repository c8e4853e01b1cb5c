#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugincore/processor/ParameterMap.h"

namespace KRUtilities
{
/** The four macros: each drives an ordered list of parameters (a parameter
    belongs to at most one macro when assigned through the editor), mapping the
    macro's position 0..64 onto each parameter's macro range.

    Trees kept inside the parameter state tree (and so in the plug-in state and
    presets): "Macro1Parameters" .. "Macro4Parameters" ("param" + k per list
    position), "Macro_Labels" (the four display labels, by position, under the
    names "Brightness", "Timbre", "Time", "Movement"), and the macro panel's
    "Macros", "Macros_Params", "Macros_Mins" and "Macros_Maxes" (rows named by
    their decimal index, which stored files rely on).

    Threads: message thread only. The audio thread must not call `updateState`
    or touch the lists; parameter changes that come from MIDI reach this map
    after they have been handed to the message thread.
*/
class MacroMap
{
public:
    /** One macro's tree and list, as handed to `setMacroGroup` and `saveMacro`. */
    struct MacroGroupContainers
    {
        juce::ValueTree* tree = nullptr;
        std::vector<juce::String>* parameters = nullptr;
    };

    explicit MacroMap (ParameterMap& parameterMap);

    /** Sets every parameter assigned to a macro to the point of its macro range
        that matches the macro's position; a parameter within
        `sameNormalisedValueTolerance` of it is not written. Setting a value
        notifies the parameter's listeners, and the processor's tree listener
        calls this again from there: such a nested call returns at once, and
        the running call makes one more pass when a macro moved another macro
        (at most one pass per macro). */
    void updateState (juce::AudioProcessorValueTreeState& state);

    /** Calls `use` with each assignment macro `macroIndex` (0..3) drives and
        the value (in the parameter's own units) its current position gives
        it, in the order of the macro's list: the first (tree size) entries of
        the list, when its tree has any; an assignment whose parameter the
        state or the parameter map lacks, or whose ranges drive nothing, is
        passed over. What `updateState` applies and what the editor shows for
        a parameter a macro holds. */
    void forEachTarget (juce::AudioProcessorValueTreeState& state, size_t macroIndex,
                        const std::function<void (juce::RangedAudioParameter& parameter, float target)>& use) const;

    /** Writes the group's list into its tree as "param" + k. Properties past the
        list's end stay; callers that shrink a list clear the tree first. */
    void saveMacro (MacroGroupContainers& group);

    /** Appends `id` to the group's macro unless it is there already (then nothing
        changes, not even the tree). `text` plays no part. When `clearTree`, the
        tree is cleared before it is rewritten. */
    void setMacroGroup (juce::String id, juce::String text, bool clearTree, MacroGroupContainers& group);

    /** Removes `id` from the first macro (1 to 4) that holds it and rewrites that
        macro's tree. Returns whether a macro held it. The integer is unused. */
    bool isRemovedFromExistingTable (juce::String id, int);

    /** Whether macro `macroIndex` + 1 (0..3) holds `id`. */
    bool isAlreadyExistInTable (juce::String id, int macroIndex);

    /** Number of assignments of the four macros together. */
    int getTotalMacroSize();

    /** Makes the nine trees the last children of `state`'s tree, replacing the
        first child of each type. */
    void saveState (juce::AudioProcessorValueTreeState& state);

    /** Rebuilds the four lists from the trees in `state` (values by position,
        duplicates dropped) and gives an empty label tree the default labels. */
    void loadState (juce::AudioProcessorValueTreeState& state);

    /** The macro formula: the value a parameter with host range `range` takes for
        macro position `macroValue` (0..64), reference macro range
        `limitMin`..`limitMax` and working macro range `workMin`..`workMax`.
        A working range inside 0..1 is read as proportions of the reference
        range; a reversed working range makes the value fall as the macro rises.
        Returns nothing when the assignment drives nothing (empty range). */
    static std::optional<float> computeMacroTarget (const juce::NormalisableRange<float>& range, float macroValue,
                                                    float limitMin, float limitMax, float workMin, float workMax);

    /** Ends of a macro range. */
    struct RangeEnds
    {
        float minimum = 0.0f, maximum = 0.0f;
    };

    /** Whether a working macro range `workMin`..`workMax` is stored as
        proportions of the reference range `limitMin`..`limitMax` (what the
        macro panel's rows write) rather than in parameter units (what the
        processor starts with). A pair inside 0..1 is proportions, unless the
        reference range itself lies inside 0..1: there the rows store parameter
        units, so a never-edited full range such as 0..0.5 is not read as its
        own proportions. (For a reference range of exactly 0..1 the two
        readings agree.) */
    static bool storesProportions (float limitMin, float limitMax, float workMin, float workMax) noexcept;

    /** The working macro range in parameter units; proportions are clamped
        to 0..1 first. */
    static RangeEnds toParameterUnits (float limitMin, float limitMax, float workMin, float workMax) noexcept;

    /** The part of the reference range that the parameter-unit range covers,
        each end clamped to 0..1: what the macro panel's boxes show. An empty
        reference range shows the whole range (0 and 1), never a division by
        zero. */
    static RangeEnds toProportions (float limitMin, float limitMax, float minimum, float maximum) noexcept;

    /** What the working record stores for the proportions `fromMin`..`fromMax`
        that the macro panel's boxes show, so that `toParameterUnits` reads
        them back. */
    static RangeEnds toStored (float limitMin, float limitMax, float fromMin, float fromMax) noexcept;

    juce::ValueTree macrosTree { "Macros" };
    juce::ValueTree macrosParamsTree { "Macros_Params" };
    juce::ValueTree macrosMinsTree { "Macros_Mins" };
    juce::ValueTree macrosMaxesTree { "Macros_Maxes" };
    juce::ValueTree macroLabelsTree { "Macro_Labels" };
    ParameterMap& parameterMap;
    juce::ValueTree macro1ParametersTree { "Macro1Parameters" };
    juce::ValueTree macro2ParametersTree { "Macro2Parameters" };
    juce::ValueTree macro3ParametersTree { "Macro3Parameters" };
    juce::ValueTree macro4ParametersTree { "Macro4Parameters" };
    std::vector<juce::String> macro1Parameters, macro2Parameters, macro3Parameters, macro4Parameters;
    std::array<MacroGroupContainers, 4> macroGroups;
    const std::array<juce::String, 4> macroIds;

    /** The default labels, in macro order; also the label tree's property names. */
    static const std::array<juce::String, 4> defaultLabels;

private:
    std::array<float, 4> positions (juce::AudioProcessorValueTreeState& state) const;
    void applyMacro (juce::AudioProcessorValueTreeState& state, size_t macroIndex);

    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE (MacroMap)
};
} // namespace KRUtilities
