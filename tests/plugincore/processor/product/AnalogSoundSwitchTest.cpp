#include "AnalogProcessorFixture.h"

using processortest::AnalogProcessorFixture;

namespace
{
using AnalogSoundSwitch = AnalogProcessorFixture;
}

// While the sound is off every block resets the engine, which renders nothing
// meanwhile; however long that lasts, the notes played once the sound is back
// on - from the device and those held back from the on-screen keyboard - all
// reach the engine.
TEST_F (AnalogSoundSwitch, NotesAfterALongSoundOffAllReachTheEngine)
{
    constexpr int blockSize = 64;
    processor.prepareToPlay (44100.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;

    processor.soundOff = true;
    for (int block = 0; block < 4000; ++block) // about 6 s
        processor.processBlock (buffer, none);

    processor.keyboardState.noteOn (1, 64, 1.0f);
    processor.soundOff = false;

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, notes);

    const auto& keys = processor.synthEngine.getNoteQueue();
    EXPECT_EQ (keys.getKeyState (60).gate, 1) << "the device note";
    EXPECT_EQ (keys.getKeyState (64).gate, 1) << "the on-screen note";
    EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
}
