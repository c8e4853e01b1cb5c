#include "plugincore/editor/TooltipValueText.h"

#include <cmath>

namespace TooltipValueText
{
float engineValueFor (const KREngineBase::Parameter& p, float v) noexcept
{
    const auto w = p.curve == 2 ? v * v * v : (p.curve == 1 ? v * v : v);
    auto x = w * p.range + p.minValue;

    if (p.step != 0.0f)
    {
        const auto q = (x - p.minValue) * p.inverseStep;
        const auto f = std::floor (q);
        x = p.step * (q - f < 0.5f ? f : f + 1.0f) + p.minValue;
    }

    return x;
}

juce::String textFor (const KRPluginCore::ParameterToolTipData& record, const ToolTipComponentData& entry,
                      float normalised)
{
    const auto x = engineValueFor (record.engineParameter, normalised);
    const auto y = record.parameterData.inverted ? record.parameterData.maxValue - x : x;

    juce::String text;

    if (const auto k = entry.engineValues.indexOf (juce::String (y, 1)); k >= 0)
        text = entry.readableValues[k];

    if (text.isEmpty())
    {
        const auto z = entry.hasMultiplier ? y * entry.multiplier : y;
        text = juce::String (z, entry.formatDecimal == -1 ? 2 : entry.formatDecimal);
    }

    if (entry.hasSuffix)
        text += entry.suffix.substring (0, 8);

    if (entry.hasPrefix)
        text = entry.prefix + text;

    return text;
}
} // namespace TooltipValueText
