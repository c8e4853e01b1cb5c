/*
 * Constructs the processor, stores the editor maker on it before calling initialiseForHost, and
 * hands ownership to the caller.
 */
#include "plugincore/processor/product/PluginFactory.h"

std::unique_ptr<AnalogPluginProcessor> createAnalogPluginProcessor (AnalogPluginProcessor::EditorMaker makeEditor)
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->makeEditor = std::move (makeEditor);
    processor->initialiseForHost();
    return processor;
}
