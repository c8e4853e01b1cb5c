#include "standalone_plugin/ProcessorFactory.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

namespace standalone
{
std::unique_ptr<juce::AudioProcessor> createVelmoraProcessor()
{
    return createAnalogPluginProcessor();
}
}
