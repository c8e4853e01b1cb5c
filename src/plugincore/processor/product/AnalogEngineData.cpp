#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include "plugincore/processor/StoredNumber.h"
#include "plugincore/processor/XmlLookup.h"

// The engine data of the plug-in state and the preset files: "EngineData"
// holding one "CommonData" element whose attributes are the engine's
// parameter values in engine index order (read back by position).

std::unique_ptr<juce::XmlElement> AnalogPluginProcessor::getEngineDataAsXml()
{
    auto engineData = std::make_unique<juce::XmlElement> ("EngineData");
    auto* common = engineData->createNewChildElement ("CommonData");

    for (int i = 0; i < synthEngine.getNumParams(); ++i)
    {
        const auto parameter = synthEngine.getParamByIndex (i);
        common->setAttribute (juce::String (parameter.name).removeCharacters (" "), static_cast<double> (parameter.value));
    }

    return engineData;
}

void AnalogPluginProcessor::loadEngineDataFromXml (juce::XmlElement* engineData)
{
    if (engineData == nullptr)
        return;

    auto* common = KRPluginCore::findChildIgnoringCase (*engineData, "CommonData");
    if (common == nullptr)
        return;

    const auto count = juce::jmin (synthEngine.getNumParams(), common->getNumAttributes());

    // Outside input: the engine clamps each value to its parameter's range and
    // rounds it to the step; what is not a number leaves the parameter alone.
    for (int i = 0; i < count; ++i)
        if (const auto value = KRPluginCore::readStoredNumber (common->getAttributeValue (i)))
            synthEngine.setParameterValue (i, *value);
}
