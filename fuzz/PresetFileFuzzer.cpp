// The preset file readers: arbitrary bytes as a preset file, read by the
// library scan's reader and loaded by the processor.

#include "FuzzEnvironment.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "preset_handling/store/PresetFileReader.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialise();
    fuzzing::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzzing::scratchFolder().getChildFile ("Fuzz.Velmora");

    if (! file.replaceWithData (data, size))
        return 0;

    presetfile::readRecord (file, "Fuzz");
    fuzzing::processor().loadPreset (file.getFullPathName());
    return 0;
}
