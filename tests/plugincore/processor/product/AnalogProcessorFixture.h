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

    /** Saves the sound playing as user preset `name` in the bank "User";
        its program number. */
    int saveUserPreset (const juce::String& name)
    {
        preset record;
        record.name = name;
        record.bank = "User";
        processor.savePreset (record);
        EXPECT_TRUE (processor.lastPresetWrite.wasOk());
        return processor.getPresetIndex (name, "User");
    }

    /** Plays `numBlocks` blocks of `blockSize` samples, `messages` at the
        start of the first, and returns the left channel; `afterBlock (index)`
        runs after each block. */
    template <typename Messages, typename AfterBlock>
    std::vector<float> playBlocks (const Messages& messages, int numBlocks, int blockSize, AfterBlock&& afterBlock)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                for (const auto& m : messages)
                    midi.addEvent (m, 0);
            processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            afterBlock (block);
        }
        return left;
    }

    float engineValue (int index) { return processor.synthEngine.getParamByIndex (index).value; }

    std::unique_ptr<AnalogPluginProcessor> owner = make ({ "Alpha", "Beta" });
    AnalogPluginProcessor& processor = *owner;
    juce::StringArray errors;
};

/** A note-on on channel 1 at velocity 100. */
inline juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
} // namespace processortest
