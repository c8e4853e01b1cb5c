#include "plugincore/processor/HostParameterLayout.h"

#include <algorithm>

#include "plugincore/processor/BaseParameters.h"

namespace KRUtilities::HostParameterLayout
{
namespace
{
using Parameter = juce::AudioProcessorValueTreeState::Parameter;

/** The label and the text functions every host parameter shares. */
template <typename Attributes>
Attributes textAttributes (const juce::String& label)
{
    return Attributes()
        .withLabel (label)
        .withStringFromValueFunction ([] (float v, int) { return valueToText (v); })
        .withValueFromStringFunction ([] (const juce::String& t) { return textToValue (t); });
}

std::unique_ptr<Parameter> makeParameter (const juce::String& id, const juce::String& name,
                                          juce::NormalisableRange<float> range, float defaultValue)
{
    return std::make_unique<Parameter> (juce::ParameterID { id }, name, range, defaultValue,
                                        textAttributes<juce::AudioProcessorValueTreeStateParameterAttributes> (name));
}

/** A parameter the audio thread sets as MIDI moves a wheel. A parameter
    state's own parameter type calls back into the state on every setValue,
    which takes the state's listener lock and runs its listeners right
    there; the plain float parameter's setValue is one atomic store. Its
    listeners (the state among them) are told through
    sendValueChangedMessageToListeners or setValueNotifyingHost, which the
    processor's message-thread poll calls after the audio thread moved it.
    With an unstepped range it behaves as the state's type otherwise. */
std::unique_ptr<juce::AudioParameterFloat> makeWheelParameter (const juce::String& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id }, name, range, defaultValue,
                                                        textAttributes<juce::AudioParameterFloatAttributes> (name));
}

template <typename ParameterType>
void addAndRegister (juce::AudioProcessorValueTreeState::ParameterLayout& layout, ParametersById& byId,
                     std::unique_ptr<ParameterType> parameter)
{
    byId[parameter->getParameterID()] = parameter.get();
    layout.add (std::move (parameter));
}

/** A wheel parameter whose default comes from its record, carried into `range`. */
void addRecordParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, ParametersById& byId,
                         const std::vector<ParameterData>& list, const juce::String& id,
                         const juce::String& name, float end)
{
    const auto record = std::find_if (list.begin(), list.end(), [&id] (const auto& r) { return r.id == id; });
    jassert (record != list.end());

    const juce::NormalisableRange<float> range { 0.0f, end, 0.0f, 1.0f };
    float defaultValue = range.start;

    if (record != list.end() && record->maxValue != record->minValue)
        defaultValue = range.start + (record->defaultValue - record->minValue) * (range.end - range.start) / (record->maxValue - record->minValue);

    addAndRegister (layout, byId, makeWheelParameter (id, name, range, defaultValue));
}
} // namespace

juce::String valueToText (float value)
{
    return juce::String (value, 2);
}

float textToValue (const juce::String& text)
{
    return text.getFloatValue();
}

juce::NormalisableRange<float> engineRange (float minValue, float maxValue, float step)
{
    if (minValue == maxValue)
        return { 0.0f, 1.0f, 0.1f, 1.0f };

    return { std::min (minValue, maxValue), std::max (minValue, maxValue), step, 1.0f };
}

void addEngineParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          const std::vector<EngineParameterSpec>& engineParameters,
                          const juce::StringArray& blacklist,
                          ParametersById& parametersById)
{
    for (const auto& row : engineParameters)
    {
        if (blacklist.contains (row.id) || parametersById.contains (row.id))
            continue;

        addAndRegister (layout, parametersById,
                        makeParameter (row.id, row.id, engineRange (row.minValue, row.maxValue, row.step),
                                       row.defaultValue));
    }
}

void addBaseParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                        const std::vector<ParameterData>& parameterList,
                        ParametersById& parametersById)
{
    using namespace KRBaseParameters;

    addRecordParameter (layout, parametersById, parameterList, modWheelID, modWheelName, 127.0f);
    addRecordParameter (layout, parametersById, parameterList, pitchBendID, pitchBendName, 1024.0f);

    const std::pair<juce::String, juce::String> macros[] {
        { macro1ID, macro1Name },
        { macro2ID, macro2Name },
        { macro3ID, macro3Name },
        { macro4ID, macro4Name },
    };

    for (const auto& [id, name] : macros)
        addAndRegister (layout, parametersById, makeParameter (id, name, { 0.0f, 64.0f, 2.0f, 1.0f }, 32.0f));
}
} // namespace KRUtilities::HostParameterLayout
