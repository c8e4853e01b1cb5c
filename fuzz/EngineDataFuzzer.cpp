// The engine data and map tree readers, without the state's framing: the
// input is the text of a document whose "EngineData" goes to the engine and
// whose "enginewrapperstate" feeds the MIDI, macro and parameter maps, which
// then drive the parameters and are saved again.

#include "FuzzEnvironment.h"

#include "platform/UntrustedValueTree.h"
#include "platform/UntrustedXml.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/XmlLookup.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzing::initialise();
    fuzzing::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto document = platform::untrustedxml::parse (data, size);

    if (document == nullptr)
        return 0;

    auto& processor = fuzzing::processor();

    if (auto* engineData = KRPluginCore::findChildIgnoringCase (*document, "EngineData"))
        processor.loadEngineDataFromXml (engineData);

    if (auto* saved = KRPluginCore::findChildIgnoringCase (*document, processor.getStateName()))
    {
        juce::AudioProcessorValueTreeState loaded (processor, nullptr);
        loaded.replaceState (platform::untrustedvaluetree::fromXml (*saved));

        processor.midiMap.loadState (loaded);
        processor.macroMap.loadState (loaded);
        processor.parameterMap.loadState (loaded);
    }

    processor.updateUIFromEngine();
    processor.updateState();

    processor.macroMap.saveState (*processor.valueTreeState);
    processor.midiMap.saveState (*processor.valueTreeState);
    processor.parameterMap.saveState (*processor.valueTreeState);
    processor.getEngineDataAsXml();
    return 0;
}
