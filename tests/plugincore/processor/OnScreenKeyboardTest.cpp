// The on-screen keyboard and the audio block meet through lock-free queues:
// key presses reach the next block, device notes light the keys after the
// message thread's poll, and the audio thread never waits for the keyboard
// state's lock.

#include <gtest/gtest.h>

#include "TestProcessor.h"

#include <atomic>
#include <thread>

using KRPluginCore::KeyboardStateBridge;
using KRPluginCore::NoteEvent;
using KRPluginCore::NoteEventFifo;
using processortest::RecordingEngine;
using processortest::runBlock;

namespace
{
struct OnScreenKeyboard : ::testing::Test
{
    RecordingEngine& engine() { return processor.recorder; }

    std::unique_ptr<processortest::TestProcessor> owner = processortest::makeTestProcessor();
    processortest::TestProcessor& processor = *owner;
};

struct NoteCounter : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { ++ons; }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { ++offs; }
    int ons = 0, offs = 0;
};

std::vector<std::pair<int, juce::String>> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, juce::String>> events;
    for (const auto metadata : midi)
        events.emplace_back (metadata.samplePosition, metadata.getMessage().getDescription());
    return events;
}
} // namespace

TEST_F (OnScreenKeyboard, PressedKeysPlayInTheNextBlockOnceAndReleasesFollow)
{
    processor.keyboardState.noteOn (2, 64, 0.5f);
    EXPECT_TRUE (engine().calls.empty()) << "nothing plays before a block";

    runBlock (processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    ASSERT_EQ (engine().calls.size(), 2u);
    EXPECT_EQ (engine().calls[0], (RecordingEngine::Call { "on", 0, 60, 100 })) << "device notes first";
    EXPECT_EQ (engine().calls[1], (RecordingEngine::Call { "on", 1, 64, 64 })) << "0.5 is MIDI velocity 64";

    engine().calls.clear();
    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty()) << "a key press plays once";
    EXPECT_TRUE (processor.keyboardState.isNoteOn (2, 64));

    processor.keyboardState.noteOff (2, 64, 0.0f);
    runBlock (processor, {});
    ASSERT_EQ (engine().calls.size(), 1u);
    EXPECT_EQ (engine().calls[0], (RecordingEngine::Call { "off", 1, 64, 0 }));
    EXPECT_TRUE (processor.midiDispatcher->heldNotes.contains (60));
    EXPECT_FALSE (processor.midiDispatcher->heldNotes.contains (64));
}

TEST_F (OnScreenKeyboard, DeviceNotesLightTheKeysAfterThePollWithoutBeingPlayedAgain)
{
    NoteCounter listener;
    processor.keyboardState.addListener (&listener);

    runBlock (processor, { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 90), juce::MidiMessage::noteOn (3, 62, (juce::uint8) 90),
                           juce::MidiMessage::noteOn (3, 62, (juce::uint8) 0), // a note-on of velocity 0 is a release
                           juce::MidiMessage::controllerEvent (3, 7, 100) });
    EXPECT_FALSE (processor.keyboardState.isNoteOn (3, 60)) << "the audio thread does not touch the keyboard state";

    processor.handleAudioThreadRequests();
    EXPECT_TRUE (processor.keyboardState.isNoteOn (3, 60));
    EXPECT_FALSE (processor.keyboardState.isNoteOn (3, 62));
    EXPECT_EQ (listener.ons, 2) << "the keyboard's other listeners hear device notes";
    EXPECT_EQ (listener.offs, 1);

    engine().calls.clear();
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty()) << "shown device notes are not sent back as key presses";

    runBlock (processor, { juce::MidiMessage::noteOff (3, 60) });
    processor.handleAudioThreadRequests();
    EXPECT_FALSE (processor.keyboardState.isNoteOn (3, 60));
    engine().calls.clear();
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty());

    processor.keyboardState.removeListener (&listener);
}

TEST_F (OnScreenKeyboard, PreparingAndReleasingDropKeysStillQueuedSoNoNoteIsLeftHanging)
{
    for (const bool release : { false, true })
    {
        processor.keyboardState.noteOn (1, 70, 1.0f);
        if (release)
            processor.releaseResources();
        else
            processor.prepareToPlay (48000.0, 256);

        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 70));
        engine().calls.clear();
        runBlock (processor, {});
        EXPECT_TRUE (engine().calls.empty()) << (release ? "releaseResources" : "prepareToPlay");
    }
}

TEST_F (OnScreenKeyboard, TheAudioThreadPlaysWhileTheMessageThreadHoldsTheKeyboardLock)
{
    // The keyboard state calls its listeners under its own lock: a block run
    // from inside a listener must finish, not wait for that lock.
    struct BlockInsideLock : juce::MidiKeyboardState::Listener
    {
        explicit BlockInsideLock (processortest::TestProcessor& p) : processor (p) {}

        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override
        {
            if (started.exchange (true))
                return;

            audio = std::thread ([this] {
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);
                runBlock (processor, midi);
                done = true;
            });

            for (int waited = 0; ! done.load() && waited < 2000; ++waited)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            finishedInsideLock = done.load();
        }

        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

        processortest::TestProcessor& processor;
        std::thread audio;
        std::atomic<bool> started { false }, done { false };
        bool finishedInsideLock = false;
    } listener (processor);

    processor.keyboardState.addListener (&listener);
    processor.keyboardState.noteOn (1, 50, 1.0f);
    processor.keyboardState.removeListener (&listener);
    listener.audio.join(); // a block that did wait for the lock ends now

    EXPECT_TRUE (listener.finishedInsideLock);
}

TEST_F (OnScreenKeyboard, AFullQueueDropsAndCountsKeysInsteadOfWaiting)
{
    const auto& bridge = processor.getKeyboardBridge();
    const auto room = NoteEventFifo::capacity - 1;

    for (int i = 0; i < room + 10; ++i)
    {
        processor.keyboardState.noteOn (1, i % 128, 1.0f);
        processor.keyboardState.noteOff (1, i % 128, 0.0f);
    }
    const auto pushed = 2 * (room + 10);
    EXPECT_EQ (bridge.droppedOnScreenEvents(), pushed - room);

    runBlock (processor, {});
    EXPECT_EQ (engine().calls.size(), (size_t) room);
    EXPECT_EQ (bridge.droppedMergeEvents(), 0);

    // The queue works again once drained.
    engine().calls.clear();
    processor.keyboardState.noteOn (1, 1, 1.0f);
    runBlock (processor, {});
    EXPECT_EQ (engine().calls.size(), 1u);
}

//==============================================================================
namespace
{
struct Bridge : ::testing::Test
{
    juce::MidiKeyboardState state;
    KeyboardStateBridge bridge { state };
};
} // namespace

TEST_F (Bridge, MergedKeysFollowTheHostEventsAtSampleZeroInTheBridgesOwnBuffer)
{
    juce::MidiBuffer host;
    EXPECT_EQ (&bridge.mergeOnScreenNotes (host), &host) << "nothing queued: the host's buffer as it is";

    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 1, 5), 17);
    state.noteOn (4, 72, 1.0f);
    state.noteOff (4, 72, 0.3f);
    state.allNotesOff (4); // no key is down: nothing queued

    auto& merged = bridge.mergeOnScreenNotes (host);
    EXPECT_NE (&merged, &host);
    const std::vector<std::pair<int, juce::String>> expected {
        { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).getDescription() },
        { 0, juce::MidiMessage::noteOn (4, 72, (juce::uint8) 127).getDescription() },
        { 0, juce::MidiMessage::noteOff (4, 72).getDescription() },
        { 17, juce::MidiMessage::controllerEvent (1, 1, 5).getDescription() },
    };
    EXPECT_EQ (eventsOf (merged), expected);
    EXPECT_EQ (host.getNumEvents(), 2) << "the host's buffer is not grown";

    EXPECT_EQ (&bridge.mergeOnScreenNotes (host), &host) << "the queue is empty again";
}

TEST_F (Bridge, EventsBeyondTheReservedRoomAreDroppedAndCounted)
{
    juce::MidiBuffer host;
    const auto room = KeyboardStateBridge::mergeCapacityBytes / 9; // 3 bytes + 6 of header per event
    for (int i = 0; i < room + 5; ++i)
        host.addEvent (juce::MidiMessage::controllerEvent (1, 7, i % 128), i);
    state.noteOn (1, 60, 1.0f);

    const auto& merged = bridge.mergeOnScreenNotes (host);
    EXPECT_EQ (merged.getNumEvents(), room);
    EXPECT_EQ (bridge.droppedMergeEvents(), 6) << "5 host events and the key";
}

TEST_F (Bridge, OnlyNoteAndAllNotesOffMessagesAreShown)
{
    struct Case
    {
        juce::MidiMessage message;
        std::optional<NoteEvent> expected;
    };

    const Case cases[] = {
        { juce::MidiMessage::noteOn (16, 127, (juce::uint8) 1), NoteEvent { NoteEvent::Kind::noteOn, 16, 127, 1 } },
        { juce::MidiMessage::noteOn (1, 5, (juce::uint8) 0), NoteEvent { NoteEvent::Kind::noteOff, 1, 5, 0 } },
        { juce::MidiMessage::noteOff (2, 6, (juce::uint8) 40), NoteEvent { NoteEvent::Kind::noteOff, 2, 6, 40 } },
        { juce::MidiMessage::allNotesOff (9), NoteEvent { NoteEvent::Kind::allNotesOff, 9, 0, 0 } },
        { juce::MidiMessage::allSoundOff (9), std::nullopt },
        { juce::MidiMessage::controllerEvent (1, 64, 127), std::nullopt },
        { juce::MidiMessage::pitchWheel (1, 100), std::nullopt },
        { juce::MidiMessage::programChange (1, 3), std::nullopt },
        { juce::MidiMessage::createSysExMessage ("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a", 10), std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto got = NoteEvent::fromBytes (c.message.getRawData(), c.message.getRawDataSize());
        ASSERT_EQ (got.has_value(), c.expected.has_value()) << c.message.getDescription();
        if (! got)
            continue;

        EXPECT_EQ (got->kind, c.expected->kind) << c.message.getDescription();
        EXPECT_EQ (got->channel, c.expected->channel);
        EXPECT_EQ (got->note, c.expected->note);
        EXPECT_EQ (got->velocity, c.expected->velocity);

        // And back: the display applies the same message.
        const auto again = got->toMessage();
        EXPECT_EQ (again.isNoteOn(), c.message.isNoteOn()) << c.message.getDescription();
        EXPECT_EQ (again.isNoteOff(), c.message.isNoteOff());
        EXPECT_EQ (again.isAllNotesOff(), c.message.isAllNotesOff());
        EXPECT_EQ (again.getChannel(), c.message.getChannel());
    }
}
