#include "plugincore/processor/product/PluginFactory.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

std::unique_ptr<AnalogPluginProcessor> createAnalogPluginProcessor()
{
    auto processor = std::make_unique<AnalogPluginProcessor>();
    processor->initialiseForHost();
    return processor;
}
