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

    // Channel pressure decides nothing a full queue keeps.
    for (int i = 0; i < RealtimeProcessorPlayer::midiQueueCapacity + 10; ++i)
        player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::channelPressureChange (1, i % 128));

    EXPECT_EQ (player.droppedMidiMessages(), 10);
    runBlock();
    EXPECT_EQ (processor.midiEvents, 16); // as many as it records
}

// A device may send more between two blocks than the queue holds. The keys
// still end as it left them: every key the processor was told to press is
// let go again, in the order the device sent it, and the keys the burst
// leaves down are down.
TEST_F (PlayerTest, ABurstLongerThanTheQueueLeavesTheKeysAsTheDeviceLeftThem)
{
    player.setProcessor (&processor);

    enum class Ending
    {
        released,
        allNotesOff, ///< the last round's keys let go by one all-notes-off
        held         ///< the last round's keys stay down
    };

    struct Burst
    {
        const char* name;
        int rounds; ///< of note-on for keys 36..95 on a channel, then note-off for each
        Ending ending;
    };

    for (const auto& burst : { Burst { "1200 events", 10, Ending::released }, Burst { "6000 events", 50, Ending::released },
                               Burst { "6000 events, released by all-notes-off", 50, Ending::allNotesOff },
                               Burst { "6000 events, the last 60 keys held", 50, Ending::held } })
    {
        for (int round = 0; round < burst.rounds; ++round)
        {
            const auto channel = 1 + round % 3;
            for (int note = 36; note <= 95; ++note)
                player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100));

            if (round < burst.rounds - 1 || burst.ending == Ending::released)
                for (int note = 36; note <= 95; ++note)
                    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (channel, note));
            else if (burst.ending == Ending::allNotesOff)
                player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::allNotesOff (channel));
        }

        runBlock();
        runBlock();
        EXPECT_EQ (processor.heldKeys.count(), burst.ending == Ending::held ? 60u : 0u) << burst.name;
        processor.heldKeys.reset();
    }
    EXPECT_EQ (player.droppedMidiMessages(), 0);

    // The queue takes messages again.
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    runBlock();
    EXPECT_TRUE (processor.heldKeys.test (60));
}

// A sequencer's chase or a dump may end a burst longer than the queue with
// the state it wants: the wheel back at centre, controllers set, a program
// chosen. Those last values reach the processor, a later one in place of an
// earlier one, so the state after the burst is the state the device sent.
TEST_F (PlayerTest, ABurstLongerThanTheQueueEndsWithTheLastBendControllersAndProgramItSent)
{
    player.setProcessor (&processor);
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::pitchWheel (1, 16383));
    player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 1, 127));
    runBlock();

    for (int round = 0; round < 50; ++round)
    {
        for (int note = 36; note <= 95; ++note)
            player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
        for (int note = 36; note <= 95; ++note)
            player.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, note));
    }

    for (const auto& last : { juce::MidiMessage::pitchWheel (1, 8192), juce::MidiMessage::pitchWheel (2, 100),
                              juce::MidiMessage::controllerEvent (1, 1, 0), juce::MidiMessage::controllerEvent (2, 7, 20),
                              juce::MidiMessage::controllerEvent (2, 7, 30), juce::MidiMessage::programChange (1, 5),
                              juce::MidiMessage::programChange (3, 9) })
        player.handleIncomingMidiMessage (nullptr, last);

    runBlock();
    runBlock();

    EXPECT_EQ (processor.lastPitchWheel[0], 8192) << "the wheel back at centre";
    EXPECT_EQ (processor.lastPitchWheel[1], 100);
    EXPECT_EQ (processor.lastController[0][1], 0);
    EXPECT_EQ (processor.lastController[1][7], 30) << "the later value";
    EXPECT_EQ (processor.lastProgram, std::make_pair (3, 9)) << "the last program change";
    EXPECT_EQ (processor.heldKeys.count(), 0u);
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

// An input that stops delivering (switched off, its device gone) is let go
// of: the keys it holds are released as if it had sent their note-offs, on
// the channels it played them on. A synth plays one note per key, so a key
// that another input holds (on any channel) or that is held on screen is
// that holder's note too and sounds on until it lets go; keys of open inputs
// and messages of no input are not touched, nor keys the input let go itself
// (by a note-off, a note-on of velocity 0 or an all-notes-off).
TEST_F (PlayerTest, AnInputThatStopsHasItsKeysLetGoButNoOtherInputsKeys)
{
    player.setProcessor (&processor);
    const auto noteOn = [] (int channel, int key) { return juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100); };
    const auto key = [] (int channel, int note) { return (size_t) ((channel - 1) * 128 + note); };

    for (const auto& message : { noteOn (1, 60), noteOn (2, 60), noteOn (1, 64), noteOn (3, 100), juce::MidiMessage::allNotesOff (3),
                                 noteOn (4, 70), juce::MidiMessage::noteOff (4, 70), noteOn (5, 71), juce::MidiMessage::noteOn (5, 71, (juce::uint8) 0),
                                 noteOn (6, 66), noteOn (1, 90) })
        player.handleMidiFromInput ("keyboard", message);

    player.handleMidiFromInput ("pads", noteOn (1, 64));
    player.handleMidiFromInput ("pads", noteOn (1, 72));
    player.handleMidiFromInput ("pads", noteOn (7, 66));
    player.handleMidiFromInput ({}, noteOn (1, 80));
    runBlock();
    ASSERT_EQ (processor.heldKeys.count(), 8u);

    processor.midiEvents = 0; // it counts no more than 16
    const auto onScreen = [] (int note) { return note == 90; };
    player.releaseNotesOfInputs ([] (const juce::String& name) { return name == "pads"; }, onScreen);
    runBlock();

    EXPECT_FALSE (processor.heldKeys.test (key (1, 60))) << "channel 1";
    EXPECT_FALSE (processor.heldKeys.test (key (2, 60))) << "channel 2";
    EXPECT_TRUE (processor.heldKeys.test (key (1, 64))) << "held by the pads too";
    EXPECT_TRUE (processor.heldKeys.test (key (6, 66))) << "held by the pads on another channel";
    EXPECT_TRUE (processor.heldKeys.test (key (1, 90))) << "held on screen";
    EXPECT_TRUE (processor.heldKeys.test (key (1, 72)));
    EXPECT_TRUE (processor.heldKeys.test (key (1, 80))) << "of no input";
    EXPECT_EQ (processor.midiEvents, 2) << "one note-off per key let go, none for the rest";

    // Nothing is let go twice; then the pads stop too. The keys kept for
    // their other holders stay with them (the recording processor, unlike a
    // synth, keeps a note per channel).
    player.releaseNotesOfInputs ([] (const juce::String& name) { return name == "pads"; }, onScreen);
    player.releaseNotesOfInputs ([] (const juce::String&) { return false; });
    runBlock();
    EXPECT_EQ (processor.heldKeys.count(), 3u);
    EXPECT_TRUE (processor.heldKeys.test (key (1, 80)));
    EXPECT_FALSE (player.inputsHoldNotes());
}

// Inputs may deliver on threads of their own, each naming its place the first
// time it plays. Every input keeps its own keys, however the threads meet.
TEST_F (PlayerTest, InputsPlayingOnThreadsOfTheirOwnEachKeepTheirOwnKeys)
{
    player.setProcessor (&processor);
    constexpr int numInputs = 8;
    std::vector<std::thread> inputs;

    for (int i = 0; i < numInputs; ++i)
        inputs.emplace_back ([this, i] {
            const auto name = "input " + juce::String (i);
            for (int round = 0; round < 50; ++round)
            {
                // Keys of their own: a key two inputs hold sounds on for both.
                const auto note = 30 + 10 * i + round % 10;
                player.handleMidiFromInput (name, juce::MidiMessage::noteOn (1 + i, note, (juce::uint8) 100));
                if (round % 10 != 9)
                    player.handleMidiFromInput (name, juce::MidiMessage::noteOff (1 + i, note));
            }
        });

    for (auto& thread : inputs)
        thread.join();

    runBlock();
    ASSERT_EQ (processor.heldKeys.count(), (size_t) numInputs) << "key 39 + 10 i on each input's channel";

    // All but the first stop.
    player.releaseNotesOfInputs ([] (const juce::String& name) { return name == "input 0"; });
    runBlock();
    EXPECT_EQ (processor.heldKeys.count(), 1u);
    EXPECT_TRUE (processor.heldKeys.test (0 * 128 + 39));
}
