#pragma once

#include "plugincore/processor/AudioProcessorBase.h"

#include <optional>

/** What the editor shows for a parameter that a macro drives. The processor
    brings every such parameter back to its macro's point after each change
    of the parameter state, so a knob dragged away from it holds the dragged
    value only until the state's next flush: what the player gets is the
    macro's value. Message thread only. */
namespace MacroHeldValue
{
/** The normalised value (0..1) the macros hold parameter `id` at, as their
    re-application computes it (a later macro wins over an earlier one), or
    nothing when no macro drives it. */
std::optional<float> of (KRPluginCore::AudioProcessorBase& processor, const juce::String& id);

/** The normalised value `parameter` (named `id`) settles at: the macros'
    value when they hold it, else its own. */
float settled (KRPluginCore::AudioProcessorBase& processor, const juce::String& id,
               const juce::RangedAudioParameter& parameter);
} // namespace MacroHeldValue
