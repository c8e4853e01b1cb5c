#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace standalone
{
    /** A silent processor with the synth's bus layout (no input, stereo output
        "Output") and a plain editor of the synth's smallest size. It stands in
        for the synth processor until that exists (see ProcessorFactory.cpp).

        Its state is a small value tree that it keeps as given: bytes that are not
        such a tree are rejected and the processor keeps its current state, which
        is how the host's restore of a damaged "filterState" is exercised.
    */
    class PlaceholderProcessor final : public juce::AudioProcessor
    {
    public:
        PlaceholderProcessor();

        const juce::String getName() const override { return "Velmora"; }

        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using AudioProcessor::processBlock;

        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return false; }

        bool hasEditor() const override { return true; }
        juce::AudioProcessorEditor* createEditor() override;

        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}

        void getStateInformation (juce::MemoryBlock& destData) override;
        void setStateInformation (const void* data, int sizeInBytes) override;

    private:
        juce::ValueTree state { "VelmoraState" };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderProcessor)
    };
}
