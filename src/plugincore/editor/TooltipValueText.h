#pragma once

#include "plugincore/editor/ParameterToolTipData.h"
#include "plugincore/editor/ToolTipComponentData.h"

/** The text of a value tooltip, from the parameter's normalised value (0..1)
    in the engine's own units. Pure functions; any thread. */
namespace TooltipValueText
{
/** The tooltip text for `record` at `normalised`, written by `entry`: the
    engine value (`KREngineBase::valueFromNormalised`; flipped against the
    record's maximum for an inverted parameter) becomes the readable word
    listed for its one-decimal form, else the number times the entry's
    multiplier with its decimal places (2 when not given); then the suffix (at
    most 8 characters) and the prefix. */
juce::String textFor (const KRPluginCore::ParameterToolTipData& record, const ToolTipComponentData& entry,
                      float normalised);
} // namespace TooltipValueText
