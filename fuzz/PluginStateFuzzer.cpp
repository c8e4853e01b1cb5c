// The plug-in state reader: arbitrary bytes as a saved state (the settings
// file's "filterState"), then the state written again from what was read.

#include "FuzzEnvironment.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialise();
    fuzzing::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return 0;

    auto& processor = fuzzing::processor();
    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock written;
    processor.getStateInformation (written);
    return 0;
}
