#pragma once

#include "plugincore/editor/ParameterToolTipData.h"
#include "plugincore/editor/ToolTipComponentData.h"

#include <map>
#include <memory>

class StatusBar;

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** What the tooltip window reads, kept by the main panel: the processor (for
    the parameters' current values), one value record per engine parameter
    that has a processor parameter, the parsed tooltip table, and the status
    bar whose helper line shows descriptions. Message thread only. */
struct ToolTipSharedData
{
    explicit ToolTipSharedData (KRPluginCore::AudioProcessorBase& p) : processor (p) {}

    /** Fills `parameterToolTips` from the engine's parameters: one record per
        engine parameter whose identifier names a processor parameter record,
        keyed by that identifier. */
    void buildParameterToolTips();

    KRPluginCore::AudioProcessorBase& processor;
    std::map<juce::String, std::unique_ptr<KRPluginCore::ParameterToolTipData>> parameterToolTips;
    std::map<juce::String, ToolTipComponentData> toolTipTable;
    StatusBar* statusBar = nullptr;
};
