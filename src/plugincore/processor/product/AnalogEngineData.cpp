#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include "plugincore/processor/XmlLookup.h"

#include <cmath>
#include <charconv>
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

    // from_chars reads the C format whatever locale the process runs in; a
    // locale with a decimal comma must not make every stored value unreadable.
    const auto utf8 = trimmed.toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();
    if (*first == '+')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);

    if (error != std::errc() || end != last || ! std::isfinite (value))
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
