#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include "plugincore/processor/product/XmlLookup.h"

#include <cmath>
#include <cstdlib>
#include <optional>

// The engine data of the plug-in state and the preset files: "EngineData"
// holding one "CommonData" element whose attributes are the engine's
// parameter values in engine index order (read back by position).

namespace
{
/** The number `text` holds, when the whole text (trimmed) is one finite
    decimal number. */
std::optional<float> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
        return std::nullopt;

    return static_cast<float> (value);
}
} // namespace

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
        if (const auto value = readNumber (common->getAttributeValue (i)))
            synthEngine.setParameterValue (i, *value);
}
