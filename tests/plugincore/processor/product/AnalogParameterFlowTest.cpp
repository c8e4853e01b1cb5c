/*
 * Checks that host and MIDI controls reach the synth engine: the pitch-bend parameter arrives in
 * semitones, pitch-wheel and mod-wheel messages take effect within a single processBlock, a knob
 * write lands at its engine index and marks the preset modified, and a note-on makes finite,
 * audible sound.
 */
#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

using processortest::AnalogProcessorFixture;

namespace
{
using AnalogFlow = AnalogProcessorFixture;
}

TEST_F (AnalogFlow, PitchBendReachesTheEngineInSemitonesOfTheBendRange)
{
    // PitchBend runs 0..1024 around 512 and maps to ±2 semitones; 511.9, just under the centre,
    // expects -32 / 16384 * 2 = -0.00390625 semitones rather than zero.
    const std::pair<float, float> cases[] = {
        { 512.0f, 0.0f },
        { 1024.0f, 2.0f },
        { 0.0f, -2.0f },
        { 511.9f, -32.0f / 16384.0f * 2.0f },
    };

    auto* bend = processor.parametersById.at ("PitchBend");
    for (const auto& [value, semitones] : cases)
    {
        bend->setValueNotifyingHost (bend->convertTo0to1 (value));
        // The update hook is called directly after the host write, so the value reaches the engine
        // before the check.
        processor.onParamUpdated ("PitchBend", bend);
        EXPECT_FLOAT_EQ (processor.synthEngine.getPitchBendSemitones(), semitones) << value;
    }
}

TEST_F (AnalogFlow, ThePitchWheelAndModWheelMoveTheEngineWithinTheBlock)
{
    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;
    // 16383 is the top of the pitch wheel, expected as +2 semitones; controller 1 at 64 is
    // expected as a mod-wheel amount of 0.5.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 0);
    // The block size is prepared to match the 32-sample buffer before processing.
    processor.prepareToPlay (44100.0, 32);
    processor.processBlock (buffer, midi);

    EXPECT_FLOAT_EQ (processor.synthEngine.getPitchBendSemitones(), 2.0f);
    EXPECT_FLOAT_EQ (processor.synthEngine.getModWheelAmount(), 0.5f);
}

TEST_F (AnalogFlow, AKnobMoveReachesTheEngineByIndex)
{
    setParameter ("Filter1 Frequency", 0.5f);
    EXPECT_FLOAT_EQ (processor.synthEngine.getParameterUnmapped (AnalogParam::filter1Frequency), 0.5f);
    // A knob move also marks the current preset as modified.
    EXPECT_TRUE (processor.presetModified);
}

TEST_F (AnalogFlow, ANoteOnMakesTheSynthSound)
{
    processor.prepareToPlay (44100.0, 256);

    // midi is taken by value, so the caller's buffer is left unchanged.
    const auto render = [this] (juce::MidiBuffer midi) {
        float peak = 0.0f;
        for (int block = 0; block < 20; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            processor.processBlock (buffer, midi);
            // Cleared after the first block, so notes are sent only once over the 20 blocks.
            midi.clear();
            peak = std::max (peak, buffer.getMagnitude (0, 256));
        }
        return peak;
    };

    // The empty pass runs first, so the check for silence comes before any note has sounded.
    EXPECT_EQ (render ({}), 0.0f) << "silence without notes";

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto peak = render (notes);
    EXPECT_GT (peak, 1.0e-3f) << "a note must sound";
    EXPECT_TRUE (std::isfinite (peak));
}
