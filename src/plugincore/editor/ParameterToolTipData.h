#pragma once

#include "analog_engine/KREngineBase.h"
#include "plugincore/processor/ParameterData.h"

namespace KRPluginCore
{
/** What the value tooltip needs of one engine parameter, captured once when
    the main panel is built: the engine's record (range, step, curve) and the
    processor's (inverted, shows its value). Only a record with `showValue`
    gets a value tip. */
struct ParameterToolTipData
{
    juce::String parameterName;
    KREngineBase::Parameter engineParameter;
    KRUtilities::ParameterData parameterData;
    bool showValue = false;
};
} // namespace KRPluginCore
