#pragma once

#include <map>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugincore/processor/ParameterData.h"

namespace KRUtilities
{
/** Host parameters by identifier (non-owning; the processor owns them). Filled
    once while the layout is built, read-only afterwards, so the audio thread
    may read it without a lock. */
using ParametersById = std::map<juce::String, juce::RangedAudioParameter*>;

/** What the host layout needs of one engine parameter; `id` is the engine's
    name after trimming. */
struct EngineParameterSpec
{
    juce::String id;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.0f;
    float step = 0.0f; ///< 0 = continuous
};

/** Building the processor's host parameters: the engine parameters, then
    "Mod-Wheel", "PitchBend" and "Macro 1" to "Macro 4". Identifier, name and
    label are the same text for every parameter; all are automatable float
    parameters of the generic category. Message thread, during construction. */
namespace HostParameterLayout
{
/** The value with exactly two decimals, never in scientific notation. */
juce::String valueToText (float value);

/** The leading number of `text` (0 when there is none). */
float textToValue (const juce::String& text);

/** An engine parameter's host range: min..max, or max..min when reversed,
    with the engine step as interval; 0..1 in steps of 0.1 when both ends
    are equal (the framework cannot hold an empty range). */
juce::NormalisableRange<float> engineRange (float minValue, float maxValue, float step);

/** Adds one host parameter per engine parameter in the given order, except
    blacklisted identifiers and repeats of an identifier already in
    `parametersById` (the first one wins). */
void addEngineParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          const std::vector<EngineParameterSpec>& engineParameters,
                          const juce::StringArray& blacklist,
                          ParametersById& parametersById);

/** Adds "Mod-Wheel" (0..127) and "PitchBend" (0..1024), whose defaults are
    their records' defaults carried into these ranges and whose setValue
    neither locks nor tells listeners (the audio thread sets them), then
    "Macro 1" to "Macro 4" (0..64 in steps of 2, default 32). `parameterList` must hold
    the "Mod-Wheel" and "PitchBend" records. */
void addBaseParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                        const std::vector<ParameterData>& parameterList,
                        ParametersById& parametersById);
} // namespace HostParameterLayout
} // namespace KRUtilities
