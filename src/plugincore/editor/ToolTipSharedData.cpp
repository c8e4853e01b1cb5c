/*
 * Builds the value-tooltip records by matching each engine parameter, through its display name, to
 * the processor's parameter record with that identifier.
 */
#include "plugincore/editor/ToolTipSharedData.h"

#include "plugincore/processor/AudioProcessorBase.h"

void ToolTipSharedData::buildParameterToolTips()
{
    const auto& records = processor.parameterMap.parameterRanges;

    // The count is asked again before each index, as the engine may be asked.
    for (int i = 0; i < processor.engine->getNumParams(); ++i)
    {
        const auto parameter = processor.engine->getParamByIndex (i);
        auto name = juce::String (parameter.name);
        const auto id = processor.getDisplayName (name);

        // An engine parameter with no processor record gets no tooltip. A repeated identifier
        // replaces the earlier record.
        const auto record = std::find_if (records.begin(), records.end(), [&] (auto& r) { return r.id == id; });

        if (record == records.end())
            continue;

        parameterToolTips[id] = std::make_unique<KRPluginCore::ParameterToolTipData> (
            KRPluginCore::ParameterToolTipData { name, parameter, *record, record->showsValueInTooltip });
    }
}
