/*
 * Finds the value a macro holds a parameter at by scanning every macro group's targets for the
 * parameter's ID, normalised to 0..1, with the parameter's own value as the fallback.
 */
#include "plugincore/editor/MacroHeldValue.h"

namespace MacroHeldValue
{
std::optional<float> of (KRPluginCore::AudioProcessorBase& processor, const juce::String& id)
{
    // Without a value tree state, no macro is taken to hold anything.
    if (processor.valueTreeState == nullptr)
        return std::nullopt;

    std::optional<float> held;

    // Every group is scanned, so when several macros target the parameter, the target from the
    // last such group wins.
    for (size_t i = 0; i < processor.macroMap.macroGroups.size(); ++i)
        processor.macroMap.forEachTarget (*processor.valueTreeState, i, [&] (juce::RangedAudioParameter& parameter, float target) {
            if (parameter.paramID == id)
                held = parameter.convertTo0to1 (target);
        });

    return held;
}

float settled (KRPluginCore::AudioProcessorBase& processor, const juce::String& id,
               const juce::RangedAudioParameter& parameter)
{
    // Falls back to the parameter's current normalised value.
    return of (processor, id).value_or (parameter.getValue());
}
} // namespace MacroHeldValue
