#include <gtest/gtest.h>

#include "FakeAudioDevice.h"
#include "RecordingProcessor.h"
#include "standalone_plugin/RealtimeProcessorPlayer.h"

#include <thread>

using standalone::RealtimeProcessorPlayer;
using testsupport::RecordingProcessor;

namespace
{
/** A player on an open fake device of 256 samples, 2 in / 2 out at 48 kHz,
    called back directly by the test. */
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        system.announcedBufferSize = 256;
        device.open (juce::BigInteger (3), juce::BigInteger (3), 48000.0, 256);
        player.audioDeviceAboutToStart (&device);
        // Room for a block longer than the device announced.
        input.setSize (2, 512);
        output.setSize (2, 512);
        input.clear();
    }

    void TearDown() override
    {
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
    }

    void runBlock (int numSamples = 256)
    {
        player.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2,
                                                 output.getArrayOfWritePointers(), 2, numSamples, {});
    }

    static juce::MidiMessage noteAgedBy (double seconds)
    {
        auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
        note.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001 - seconds);
        return note;
    }

    // Declared before the player, which may still point at them until it goes.
    RecordingProcessor processor { 2 }, first, second;
    testsupport::FakeAudioSystem system;
    testsupport::FakeAudioDevice device { system, "Fake Device" };
    RealtimeProcessorPlayer player;
    juce::AudioBuffer<float> input, output;
};
}

TEST_F (PlayerTest, PlacesDeviceMidiByItsAgeInsideTheBlockAndDropsSystemExclusiveData)
{
    player.setProcessor (&processor);
    EXPECT_EQ (processor.getSampleRate(), 48000.0);
    EXPECT_EQ (processor.getBlockSize(), 256);

    const juce::uint8 sysex[8] {};
    player.handleIncomingMidiMessage (nullptr, noteAgedBy (10.0)); // older than the block: first sample
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::createSysExMessage (sysex, 8));
    player.handleIncomingMidiMessage (nullptr, noteAgedBy (100.0 / 48000.0)); // about 100 samples before the end
    player.handleIncomingMidiMessage (nullptr, noteAgedBy (-1.0));            // from the future: last sample
    runBlock();

    ASSERT_EQ (processor.midiEvents, 3);
    EXPECT_EQ (processor.midiPositions[0], 0);
    EXPECT_NEAR (processor.midiPositions[1], 156, 30);
    EXPECT_EQ (processor.midiPositions[2], 255);
    EXPECT_EQ (player.droppedMidiMessages(), 0);
}

TEST_F (PlayerTest, CountsTheMidiAFullQueueDropsAndPlaysTheRest)
{
    player.setProcessor (&processor);

    for (int i = 0; i < RealtimeProcessorPlayer::midiQueueCapacity + 10; ++i)
        player.handleIncomingMidiMessage (nullptr, noteAgedBy (0.0));

    EXPECT_GT (player.droppedMidiMessages(), 10 - 1);
    EXPECT_LE (player.droppedMidiMessages(), 11);
    runBlock();
    EXPECT_EQ (processor.midiEvents, 16); // as many as it records
}

TEST_F (PlayerTest, CopiesTheInputClearsUnusedOutputsAndGivesSilenceForOverlongBlocksOrNoProcessor)
{
    juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.5f, 256);
    juce::FloatVectorOperations::fill (input.getWritePointer (1), 0.5f, 256);
    juce::FloatVectorOperations::fill (output.getWritePointer (0), 9.0f, 256);

    runBlock();
    EXPECT_EQ (output.getMagnitude (0, 256), 0.0f);

    player.setProcessor (&processor);
    runBlock();
    EXPECT_EQ (processor.loudestInput, 0.5f);

    juce::FloatVectorOperations::fill (output.getWritePointer (1), 9.0f, 256);
    processor.loudestInput = 0.0f;
    runBlock (257);
    EXPECT_EQ (processor.loudestInput, 0.0f);
    EXPECT_EQ (output.getMagnitude (1, 0, 257), 0.0f);
}

TEST_F (PlayerTest, PlaysAProcessorWithoutInputsWithoutTheDevicesInput)
{
    // A synth on a sound card with two inputs: no input bus to give them to.
    juce::FloatVectorOperations::fill (input.getWritePointer (0), 0.5f, 256);
    juce::FloatVectorOperations::fill (input.getWritePointer (1), 0.5f, 256);

    player.setProcessor (&first);
    runBlock();

    EXPECT_EQ (first.getTotalNumInputChannels(), 0);
    EXPECT_EQ (first.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (first.loudestGiven, 0.0f);
}

TEST_F (PlayerTest, ReplacesTheProcessorWhileBlocksRunWithoutPlayingOneThatWasReleased)
{
    player.setProcessor (&first);

    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> in (2, 64), out (2, 64);
        in.clear();
        while (running)
            player.audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), 2,
                                                     out.getArrayOfWritePointers(), 2, 64, {});
    });

    for (int swap = 0; swap < 200; ++swap)
    {
        player.setProcessor (swap % 2 == 0 ? &second : &first);
        auto& released = swap % 2 == 0 ? first : second;
        EXPECT_TRUE (released.released.load());
    }

    running = false;
    audio.join();

    EXPECT_EQ (first.blocksWhileReleased.load(), 0);
    EXPECT_EQ (second.blocksWhileReleased.load(), 0);
}
