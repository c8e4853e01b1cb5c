// The plug-in state reader: arbitrary bytes as a saved state (the settings
// file's "filterState"), read into the processor. Not written back: the
// writer serialises the whole processor, a few times the reader's work, and
// what it writes comes from the processor, not from the input.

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
    return 0;
}
