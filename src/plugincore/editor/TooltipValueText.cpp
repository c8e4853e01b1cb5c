/*
 * Builds a parameter's value tooltip by mapping the normalised value to engine units, then
 * choosing a listed word or a formatted number before adding suffix and prefix.
 */
#include "plugincore/editor/TooltipValueText.h"

namespace TooltipValueText
{
juce::String textFor (const KRPluginCore::ParameterToolTipData& record, const ToolTipComponentData& entry,
                      float normalised)
{
    const auto x = KREngineBase::valueFromNormalised (record.engineParameter, normalised);
    const auto y = record.parameterData.inverted ? record.parameterData.maxValue - x : x;

    juce::String text;

    // The key is the value rounded to one decimal, so 2.04 finds a word listed under "2.0".
    if (const auto k = entry.engineValues.indexOf (juce::String (y, 1)); k >= 0)
        text = entry.readableValues[k];

    // A listed but empty word also falls back to the number.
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
