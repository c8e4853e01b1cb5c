#include "plugincore/processor/AudioProcessorBase.h"

#include "plugincore/processor/BaseParameters.h"

// Keeping the parameter state tree and the engine's table in step: tree to
// engine on every tree change, engine to parameters after engine data was
// loaded, and the first asynchronous update's default preset.

namespace KRPluginCore
{
void AudioProcessorBase::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&)
{
    const auto id = node.getProperty ("id").toString();

    if (! presetLoading)
    {
        // Moving a wheel is playing, not editing the sound.
        if (id != KRBaseParameters::pitchBendID && id != KRBaseParameters::modWheelID)
            presetModified = true;

        togglePresetChanged();
    }

    const auto index = parameterMap.indexOf (id);
    if (index < 0)
        return;

    auto* record = &parameterMap.parameterRanges[(size_t) index];
    auto* parameter = parametersByIndex.empty() ? nullptr : parametersByIndex[(size_t) index];

    // The tree may be written directly (controller mapping, macros, the end of
    // a load), and the framework's own tree listener may only bring the
    // parameter up to date after this one: take the value from the node. The
    // framework's listener then finds the parameter already there and tells
    // nobody, so tell the parameter's listeners (the editor's controls, the
    // host) here.
    if (parameter != nullptr && node.hasProperty ("value"))
    {
        const auto normalised = parameter->convertTo0to1 (static_cast<float> (node.getProperty ("value")));
        if (normalised != parameter->getValue())
        {
            parameter->setValue (normalised);
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
        }
    }

    if (record->sentToEngine && ! presetLoading && parameter != nullptr)
    {
        preprocessEngineParamUpdate (record);
        pushToEngine (*record, *parameter);
    }

    onParamUpdated (record->id, parameter);

    if (valueTreeState != nullptr)
        macroMap.updateState (*valueTreeState);
}

void AudioProcessorBase::pushToEngine (const KRUtilities::ParameterData& record, juce::RangedAudioParameter& parameter)
{
    const auto v = parameter.getValue();
    engine->setParameterUnmapped (record.engineIndex, record.inverted ? 1.0f - v : v);
}

void AudioProcessorBase::updateState()
{
    for (size_t i = 0; i < parameterMap.parameterRanges.size() && i < parametersByIndex.size(); ++i)
        if (parameterMap.parameterRanges[i].sentToEngine && parametersByIndex[i] != nullptr)
            pushToEngine (parameterMap.parameterRanges[i], *parametersByIndex[i]);

    if (valueTreeState != nullptr)
        macroMap.updateState (*valueTreeState);

    midiDispatcher->handleController (1, 1, static_cast<int> (getFloatValue (KRBaseParameters::modWheelID)));
}

void AudioProcessorBase::handleAsyncUpdate()
{
    if (pendingDefaultPresetName.isEmpty())
        return;

    if (pendingDefaultPresetActive)
        loadDefaultPreset (pendingDefaultPresetName);

    pendingDefaultPresetName = {};
}

float AudioProcessorBase::getFloatValue (const juce::String& id) const
{
    auto* parameter = parametersById.at (id);

    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        return floatParameter->get();

    return -1.0f;
}

void AudioProcessorBase::updateUIFromEngine()
{
    const juce::ScopedLock lock (engineLock);

    if (valueTreeState == nullptr)
        return;

    for (auto record : parameterMap.parameterRanges)
    {
        auto* parameter = valueTreeState->getParameter (record.id);
        preprocessUIUpdateFromEngine (record, parameter);

        if (parameter == nullptr)
            continue;

        if (record.sentToEngine)
        {
            const auto e = engine->getParameterUnmapped (record.engineIndex);
            const auto value = record.inverted ? 1.0f - e : e;
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
        }

        onUIupdatedFromEngine (record);
    }
}
} // namespace KRPluginCore
