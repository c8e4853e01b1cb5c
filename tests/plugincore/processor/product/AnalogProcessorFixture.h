#pragma once

#include <gtest/gtest.h>

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

#include "plugincore/processor/ProcessorFolders.h"

namespace processortest
{
/** The synth's processor as the factory makes it, over a fresh library
    holding the given factory presets; preset errors are collected. */
struct AnalogProcessorFixture : ::testing::Test
{
    static std::unique_ptr<AnalogPluginProcessor> make (std::initializer_list<const char*> factoryNames = {})
    {
        resetFolders();
        for (const auto* name : factoryNames)
            writeFactoryPreset (name);
        return createAnalogPluginProcessor();
    }

    AnalogProcessorFixture()
    {
        processor.presetErrorReporter = [this] (const juce::String& message) { errors.add (message); };
    }

    /** Sets a parameter through the host, then lets the tree follow (as the
        framework's flush would) so the engine hears it. */
    void setParameter (const juce::String& id, float normalised)
    {
        auto* parameter = processor.parametersById.at (id);
        parameter->setValueNotifyingHost (normalised);
        processor.valueTreeState->getParameterAsValue (id).setValue (parameter->convertFrom0to1 (normalised));
    }

    /** `setParameter` with a value in the parameter's own units. */
    void setPlain (const juce::String& id, float value) { setParameter (id, processor.parametersById.at (id)->convertTo0to1 (value)); }

    float engineValue (int index) { return processor.synthEngine.getParamByIndex (index).value; }

    std::unique_ptr<AnalogPluginProcessor> owner = make ({ "Alpha", "Beta" });
    AnalogPluginProcessor& processor = *owner;
    juce::StringArray errors;
};
} // namespace processortest
