/*
 * Tests of the processor's audio block path against a TestProcessor whose RecordingEngine records
 * every engine call, every chunk render and every reset. The fixture gives each test a fresh
 * processor with exactly five factory presets, A to E, prepared at 44100 Hz with 512-sample
 * blocks. runBlock feeds MIDI and a sample count through the processor and returns the rendered
 * buffer. Work the processor hands to the message thread (parameter listeners, preset selection,
 * on-screen keys, MIDI activity) only shows up once a test calls handleAudioThreadRequests itself,
 * so tests check both before and after that call.
 */
#include <gtest/gtest.h>

#include "ProcessorFolders.h"
#include "TestProcessor.h"

using processortest::RecordingEngine;
using processortest::runBlock;
using processortest::TestProcessor;

namespace
{
// The processor reference binds to what owner holds, so owner must stay declared above it; members
// are initialised in declaration order.
struct AudioBlock : ::testing::Test
{
    static std::unique_ptr<TestProcessor> makeProcessor()
    {
        // Clearing the folders first makes the preset list exactly these five, which the program
        // tests rely on: index 3 is "D" and there are five programs.
        processortest::resetFolders();
        for (const auto* name : { "A", "B", "C", "D", "E" })
            processortest::writeFactoryPreset (name);

        auto made = std::make_unique<TestProcessor>();
        made->initialiseForHost();
        made->prepareToPlay (44100.0, 512);
        return made;
    }

    // Shorthand for the recorder, whose vectors and counters the tests read and sometimes clear
    // between blocks.
    RecordingEngine& engine() { return processor.recorder; }

    std::unique_ptr<TestProcessor> owner = makeProcessor();
    TestProcessor& processor = *owner;
};
} // namespace

TEST_F (AudioBlock, RendersInChunksOfAtMost32SamplesWithOneTempoPerBlock)
{
    juce::MidiBuffer none;
    // 70 samples split into chunks of at most 32 come to 32, 32 and 6, hence three engine process
    // calls.
    const auto out = runBlock (processor, none, 70);

    ASSERT_EQ (engine().processCalls.size(), 3u);
    EXPECT_EQ (engine().processCalls[0].numSamples, 32);
    EXPECT_EQ (engine().processCalls[1].numSamples, 32);
    EXPECT_EQ (engine().processCalls[2].numSamples, 6);
    for (const auto& call : engine().processCalls)
    {
        EXPECT_EQ (call.bpm, 120.0); // no play head
        EXPECT_EQ (call.position, 0.0);
    }

    for (int i = 0; i < 70; ++i)
    {
        // The recording engine fills left with 0.25 and right with 0.5, so any sample no chunk
        // covered would not hold these values.
        EXPECT_FLOAT_EQ (out.getSample (0, i), 0.25f);
        EXPECT_FLOAT_EQ (out.getSample (1, i), 0.5f);
    }

    // Cleared so that the zero-sample block is judged on its own calls: an empty block must not
    // call the engine at all.
    engine().processCalls.clear();
    runBlock (processor, none, 0);
    EXPECT_TRUE (engine().processCalls.empty());
}

// 40 samples give two chunks, 32 and 8. The mono output must hold the left value 0.25 from the
// first sample to the last, rather than the right value or a mix of both channels.
TEST_F (AudioBlock, MonoOutputTakesTheLeftChannelOnce)
{
    // A host that plays mono sets the mono layout before its one-channel blocks.
    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));

    juce::MidiBuffer none;
    // The last argument is the channel count of the buffer, one here to match the mono layout.
    const auto out = runBlock (processor, none, 40, 1);

    EXPECT_EQ (engine().processCalls.size(), 2u);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.25f);
    EXPECT_FLOAT_EQ (out.getSample (0, 39), 0.25f);
}

// With the sound-off switch on, each block silences the output and resets the engine, so two
// blocks mean two resets, with no engine calls and no renders at all.
TEST_F (AudioBlock, SoundOffSilencesResetsAndDispatchesNothing)
{
    processor.soundOff = true;
    const auto resetsBefore = engine().resets;
    processor.keyboardState.noteOn (1, 64, 1.0f); // played on the on-screen keyboard

    const auto out = runBlock (processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    runBlock (processor, {});

    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
    EXPECT_EQ (engine().resets, resetsBefore + 2);
    EXPECT_TRUE (engine().calls.empty());
    EXPECT_TRUE (engine().processCalls.empty());

    // The on-screen note stayed queued and plays once the switch is off.
    processor.soundOff = false;
    runBlock (processor, {});
    ASSERT_EQ (engine().calls.size(), 1u);
    // The on-screen note on channel 1 reaches the engine on channel 0, and its velocity of 1.0
    // times 127 gives 127.
    EXPECT_EQ (engine().calls[0], (RecordingEngine::Call { "on", 0, 64, 127 }));
}

TEST_F (AudioBlock, NoteMessagesReachTheEngineWithChannelMinusOneAndVelocityTimes127)
{
    struct Case
    {
        juce::MidiMessage message;
        RecordingEngine::Call expected;
    };

    // Channels 1 and 16 become 0 and 15. Since 9 and 104 come back a hair low, truncating would
    // give 8 and 103, so the expected values show that the velocity is rounded.
    const Case cases[] = {
        { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), { "on", 0, 60, 100 } },
        { juce::MidiMessage::noteOn (16, 61, (juce::uint8) 127), { "on", 15, 61, 127 } },
        // The framework's float velocity comes back a hair under these.
        { juce::MidiMessage::noteOn (2, 62, (juce::uint8) 9), { "on", 1, 62, 9 } },
        { juce::MidiMessage::noteOn (2, 63, (juce::uint8) 104), { "on", 1, 63, 104 } },
        { juce::MidiMessage::noteOff (3, 60), { "off", 2, 60, 0 } },
    };

    for (const auto& c : cases)
    {
        // Cleared per case so each message is checked on its single call alone.
        engine().calls.clear();
        runBlock (processor, { c.message });
        ASSERT_EQ (engine().calls.size(), 1u) << c.message.getDescription();
        EXPECT_EQ (engine().calls[0], c.expected) << c.message.getDescription();
    }
}

// A block is rendered in chunks of 32 samples, and each message reaches the
// engine just before the chunk its sample position falls in, so notes keep
// their place and their length; a message placed past the block's end comes
// after the last chunk.
TEST_F (AudioBlock, EachMessageReachesTheEngineBeforeTheChunkItFallsIn)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 31);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 32);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 70);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 127);
    midi.addEvent (juce::MidiMessage::noteOff (1, 62), 200);
    // 128 samples give four chunks, covering samples 0 to 31, 32 to 63, 64 to 95 and 96 to 127.
    runBlock (processor, midi, 128);

    ASSERT_EQ (engine().processCalls.size(), 4u);
    EXPECT_EQ (engine().calls, (std::vector<RecordingEngine::Call> { { "on", 0, 60, 100 }, { "on", 0, 62, 100 }, { "off", 0, 60, 0 }, { "off", 0, 62, 0 } }));
    // Traced: the note-on at 0 comes before chunk 0, the note-on at 32 before chunk 1, the
    // note-off at 127 before chunk 3, and the note-off at 200, past the end, after all four
    // chunks.
    EXPECT_EQ (engine().chunksBeforeCall, (std::vector<size_t> { 0, 1, 3, 4 }));
    // The wheel messages are recorded with their chunk: the pitch wheel at sample 31 in chunk 0
    // and the controller 1 at sample 70 in chunk 2.
    EXPECT_EQ (processor.wheelMoves, (std::vector<std::pair<int, size_t>> { { TestProcessor::pitchBendWheel, 0 }, { TestProcessor::modWheel, 2 } }));
}

TEST_F (AudioBlock, WheelsSetTheirParametersAndTellListenersOnTheMessageThread)
{
    auto* bend = processor.parametersById.at ("PitchBend");
    auto* wheel = processor.parametersById.at ("Mod-Wheel");

    runBlock (processor, { juce::MidiMessage::pitchWheel (1, 8192), juce::MidiMessage::controllerEvent (1, 1, 127) });

    // A pitch wheel of 8192 maps onto 0 to 1024 as 1024 × 8192 / 16383, about 512.03.
    EXPECT_NEAR (processor.getFloatValue ("PitchBend"), 1024.0f * 8192.0f / 16383.0f, 1e-3);
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Mod-Wheel"), 127.0f);
    // The product hears both at once, from the audio thread, through its wheel hook.
    EXPECT_NEAR (processor.wheelValues[TestProcessor::pitchBendWheel], 1024.0f * 8192.0f / 16383.0f, 1e-3);
    EXPECT_FLOAT_EQ (processor.wheelValues[TestProcessor::modWheel], 127.0f);

    struct Listener : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    } listener;

    // The listener is attached only after the block, so the two changes it counts, one per wheel,
    // come from handleAudioThreadRequests alone.
    bend->addListener (&listener);
    wheel->addListener (&listener);
    processor.handleAudioThreadRequests();
    EXPECT_EQ (listener.changes, 2);
    bend->removeListener (&listener);
    wheel->removeListener (&listener);
}

TEST_F (AudioBlock, WheelsReachTheParameterStateListenersOnlyFromTheMessageThreadPoll)
{
    // The parameter state calls its listeners under its own lock; a wheel
    // moved by the audio thread must not take that lock, nor run them there.
    struct StateListener : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String& id, float) override { ids.add (id); }
        juce::StringArray ids;
    } listener;

    processor.valueTreeState->addParameterListener ("PitchBend", &listener);
    processor.valueTreeState->addParameterListener ("Mod-Wheel", &listener);

    // After the block the parameter state listeners must still have heard nothing; they hear only
    // the later message-thread poll.
    runBlock (processor, { juce::MidiMessage::pitchWheel (1, 0), juce::MidiMessage::controllerEvent (1, 1, 64) });
    EXPECT_TRUE (listener.ids.isEmpty()) << listener.ids.joinIntoString (", ");

    processor.handleAudioThreadRequests();
    // StringArray equality is order-sensitive, so the poll must report PitchBend before Mod-Wheel.
    EXPECT_EQ (listener.ids, juce::StringArray ({ "PitchBend", "Mod-Wheel" }));

    processor.valueTreeState->removeParameterListener ("PitchBend", &listener);
    processor.valueTreeState->removeParameterListener ("Mod-Wheel", &listener);
}

TEST_F (AudioBlock, ProgramChangeSelectsThePresetOnTheMessageThread)
{
    ASSERT_EQ (processor.factoryPresetNames.size(), 5);
    // Program 3 counts from 0, so it is the fourth preset, "D".
    runBlock (processor, { juce::MidiMessage::programChange (1, 3) });
    EXPECT_EQ (processor.currentPresetIndex, 0) << "nothing is selected on the audio thread";
    EXPECT_EQ (processor.engineDataLoads, 0);

    processor.handleAudioThreadRequests();
    EXPECT_EQ (processor.currentPresetIndex, 3);
    EXPECT_EQ (processor.getPresetName(), "D");
    EXPECT_EQ (processor.engineDataLoads, 1);
}

TEST_F (AudioBlock, HeldNotesAreReleasedOnEveryChannelAtTheNextBlock)
{
    // The repeated note 60 on channel 1 reaches the engine twice but is held only once, so there
    // are three calls but two held notes.
    runBlock (processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90),
                           juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90) });
    EXPECT_EQ (engine().calls.size(), 3u);
    EXPECT_EQ (processor.midiDispatcher->heldNotes.size(), 2);

    engine().calls.clear();
    processor.releaseKeyState();
    EXPECT_TRUE (engine().calls.empty()) << "the audio thread applies the release";

    runBlock (processor, {});
    // The release goes out on all 16 channels for each held note: 2 notes × 16 channels = 32
    // note-offs, all of note 60 first, then all of note 64.
    ASSERT_EQ (engine().calls.size(), 32u);
    for (int channel = 0; channel < 16; ++channel)
    {
        EXPECT_EQ (engine().calls[(size_t) channel], (RecordingEngine::Call { "off", channel, 60, 0 }));
        EXPECT_EQ (engine().calls[(size_t) channel + 16], (RecordingEngine::Call { "off", channel, 64, 0 }));
    }
    EXPECT_TRUE (processor.midiDispatcher->heldNotes.empty());
}

TEST_F (AudioBlock, AllNotesOffReleasesEngineNotesAndAllSoundOffAlsoSilences)
{
    // Plays note 60 from MIDI and note 72 from the on-screen keyboard, the second picked up by the
    // next block.
    runBlock (processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    processor.keyboardState.noteOn (1, 72, 1.0f);
    runBlock (processor, {});
    engine().calls.clear();
    const auto resets = engine().resets;

    // All-notes-off sends note-offs without resetting the engine.
    runBlock (processor, { juce::MidiMessage::allNotesOff (1) });
    EXPECT_EQ (engine().calls.size(), 32u) << "notes 60 and 72 on 16 channels";
    EXPECT_EQ (engine().resets, resets);
    processor.handleAudioThreadRequests(); // the keys are shown by the message thread
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 72)) << "the on-screen key is released too";

    // After the all-notes-off only note 61 is held, so all-sound-off gives 16 note-offs and
    // exactly one reset.
    runBlock (processor, { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100) });
    engine().calls.clear();
    runBlock (processor, { juce::MidiMessage::allSoundOff (1) });
    EXPECT_EQ (engine().calls.size(), 16u);
    EXPECT_EQ (engine().resets, resets + 1);
}

TEST_F (AudioBlock, MidiActivityTogglesOncePerBlockThatCarriedMidi)
{
    // The test compares against the starting value rather than a fixed one, so it holds whatever
    // the activity value starts at.
    const auto before = static_cast<bool> (processor.midiActivityValue.getValue());

    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    EXPECT_EQ (static_cast<bool> (processor.midiActivityValue.getValue()), before);

    processor.keyboardState.noteOn (1, 60, 1.0f); // one on-screen note is enough
    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    EXPECT_EQ (static_cast<bool> (processor.midiActivityValue.getValue()), ! before);
}

TEST_F (AudioBlock, ProcessorShapeAndProgramsFollowTheFactoryPresets)
{
    // The processor has no inputs and one stereo output bus; mono is accepted as a layout and
    // quadraphonic is not.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    auto layout = processor.getBusesLayout();
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout));
    layout.getChannelSet (false, 0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (processor.isBusesLayoutSupported (layout));
    layout.getChannelSet (false, 0) = juce::AudioChannelSet::quadraphonic();
    EXPECT_FALSE (processor.isBusesLayoutSupported (layout));

    EXPECT_EQ (processor.getNumPrograms(), 5);
    EXPECT_EQ (processor.getProgramName (1), "B");
    // Out-of-range program indexes, 5 here and -1 below, give an empty name rather than failing.
    EXPECT_EQ (processor.getProgramName (5), "");
    processor.factoryPresetNames.clear();
    EXPECT_EQ (processor.getNumPrograms(), 1) << "at least one, with no factory presets";
    EXPECT_EQ (processor.getProgramName (-1), "");
}
