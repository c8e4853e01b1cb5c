// The on-screen keyboard and the audio block meet without the keyboard
// state's lock on the audio thread: key presses reach the next block through
// a lock-free queue, and the keys show the notes each block left held once
// the message thread's poll has run.

#include <gtest/gtest.h>

#include "TestProcessor.h"
#include "plugincore/processor/MidiBufferLayout.h"

#include <atomic>
#include <set>
#include <thread>

using KRPluginCore::KeyboardStateBridge;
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
    EXPECT_TRUE (processor.keyboardState.isNoteOn (3, 60)) << "on the channel that played it";
    EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, 62));
    EXPECT_EQ (listener.ons, 1) << "the keyboard's other listeners hear the keys that came to be held";
    EXPECT_EQ (listener.offs, 0);

    engine().calls.clear();
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty()) << "shown device notes are not sent back as key presses";

    runBlock (processor, { juce::MidiMessage::noteOff (3, 60) });
    processor.handleAudioThreadRequests();
    EXPECT_FALSE (processor.keyboardState.isNoteOn (3, 60));
    EXPECT_EQ (listener.offs, 1);
    engine().calls.clear();
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty());

    processor.keyboardState.removeListener (&listener);
}

// The engine ignores channels, and the dispatcher releases every held note
// for all-notes-off and all-sound-off on any channel: the keys show what the
// engine holds after each block, not the messages one by one.
TEST_F (OnScreenKeyboard, TheKeysFollowWhatSounds)
{
    using Messages = std::initializer_list<juce::MidiMessage>;
    const auto on = [] (int channel, int note, int velocity = 100) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); };

    struct Case
    {
        const char* name;
        Messages played, then;
        std::vector<std::pair<int, int>> litAfter; ///< (channel, note)
    };

    const Case cases[] = {
        { "a note-off on another channel", { on (2, 60) }, { juce::MidiMessage::noteOff (5, 60) }, {} },
        { "a note-on of velocity 0 on another channel", { on (2, 60) }, { on (6, 60, 0) }, {} },
        { "one note on two channels, released on one", { on (1, 60), on (2, 60) }, { juce::MidiMessage::noteOff (1, 60) }, {} },
        { "all-notes-off on another channel", { on (1, 60), on (3, 62) }, { juce::MidiMessage::allNotesOff (9) }, {} },
        { "all-sound-off", { on (1, 60), on (3, 62) }, { juce::MidiMessage::allSoundOff (16) }, {} },
        { "notes still held", { on (3, 60), on (4, 72) }, {}, { { 3, 60 }, { 4, 72 } } },
        { "pressed and released in one block", {}, { on (1, 65), juce::MidiMessage::noteOff (1, 65) }, {} },
    };

    for (const auto& c : cases)
    {
        // Each row starts from keys that show the reset, whatever the row
        // before left drawn.
        processor.prepareToPlay (44100.0, 512);
        processor.handleAudioThreadRequests();
        runBlock (processor, c.played);
        processor.handleAudioThreadRequests();
        runBlock (processor, c.then);
        processor.handleAudioThreadRequests();

        std::vector<std::pair<int, int>> lit;
        for (int note = 0; note < 128; ++note)
            for (int channel = 1; channel <= 16; ++channel)
                if (processor.keyboardState.isNoteOn (channel, note))
                    lit.emplace_back (channel, note);

        EXPECT_EQ (lit, c.litAfter) << c.name;
    }

    // Released from the message thread (a preset load, the sound switch).
    runBlock (processor, { on (1, 48) });
    processor.handleAudioThreadRequests();
    processor.releaseKeyState();
    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, 48)) << "released held keys";
}

// A key pressed on screen shows at once, before any block has played it; the
// poll leaves it down until its note has come and gone.
TEST_F (OnScreenKeyboard, AKeyPressedOnScreenStaysDownUntilItsNoteIsReleased)
{
    processor.keyboardState.noteOn (1, 67, 1.0f);
    processor.handleAudioThreadRequests();
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 67)) << "not played yet";

    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 67)) << "sounding";

    processor.keyboardState.noteOff (1, 67, 0.0f);
    runBlock (processor, {});
    processor.handleAudioThreadRequests();
    EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, 67));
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

// A restart of the audio (new device settings) lets go of every note and
// puts every key up; the first note played after it is drawn, even the key
// drawn last on the same channel, whether or not the poll ran in between.
TEST (OnScreenKeyboardRestart, TheSameKeyPlayedAgainRightAfterARestartIsDrawn)
{
    for (const bool release : { false, true })
        for (const bool pollBetween : { false, true })
        {
            // A processor of its own per row: what a row before left in the
            // shown notes must not make the key differ by chance.
            auto owner = processortest::makeTestProcessor();
            auto& processor = *owner;
            const auto row = juce::String (release ? "released and prepared" : "prepared") + (pollBetween ? ", polled" : ", not polled");

            runBlock (processor, { juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) });
            processor.handleAudioThreadRequests();
            ASSERT_TRUE (processor.keyboardState.isNoteOn (2, 60)) << row;

            if (release)
                processor.releaseResources();
            processor.prepareToPlay (48000.0, 256);
            if (pollBetween)
                processor.handleAudioThreadRequests();
            EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, 60)) << row;

            runBlock (processor, { juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) });
            processor.handleAudioThreadRequests();
            EXPECT_TRUE (processor.keyboardState.isNoteOn (2, 60)) << row;

            runBlock (processor, { juce::MidiMessage::noteOff (2, 60) });
            processor.handleAudioThreadRequests();
            EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, 60)) << row;
        }
}

// A device gap (the device stops, no block runs, a device starts again)
// lets go of every note. The drawn keyboard repaints only the keys the
// keyboard state's listeners hear of: every key the gap puts up must be told
// to them, or it stays drawn down over a note that no longer sounds.
TEST (OnScreenKeyboardRestart, EveryKeyARestartPutsUpIsToldToTheKeyboardsListeners)
{
    struct Row
    {
        const char* name;
        bool pressedOnScreen;
        bool stoppedFirst; ///< the device stopped (releaseResources) before the start
    };

    const Row rows[] = {
        { "a device note; the device stops and starts", false, true },
        { "a device note; a device starts", false, false },
        { "a key held on screen; the device stops and starts", true, true },
    };

    for (const auto& row : rows)
    {
        auto owner = processortest::makeTestProcessor();
        auto& processor = *owner;
        NoteCounter listener;
        processor.keyboardState.addListener (&listener);

        if (row.pressedOnScreen)
            processor.keyboardState.noteOn (1, 64, 1.0f);

        runBlock (processor, { juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) });
        processor.handleAudioThreadRequests();
        const auto key = row.pressedOnScreen ? 64 : 60;
        EXPECT_TRUE (processor.keyboardState.isNoteOnForChannels (0xFFFF, key)) << row.name;
        listener.offs = 0;

        if (row.stoppedFirst)
            processor.releaseResources();
        processor.prepareToPlay (48000.0, 256);
        processor.handleAudioThreadRequests();

        EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, key)) << row.name;
        EXPECT_EQ (listener.offs, row.pressedOnScreen ? 2 : 1) << row.name << ": the keys put up, as the listeners heard";
        processor.keyboardState.removeListener (&listener);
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

// The queue to the audio thread is full while the sound is off for long (the
// on-screen keys stay queued then) or when keys come faster than blocks: no
// key released is left sounding, and a key still held sounds.
TEST_F (OnScreenKeyboard, AFullQueueKeepsEveryReleaseAndTheKeysHeldAndNeverWaits)
{
    const auto room = (int) KeyboardStateBridge::onScreenQueueCapacity;
    constexpr int heldKey = 100;

    processor.soundOff = true;
    for (int i = 0; i < room + 10; ++i)
    {
        processor.keyboardState.noteOn (1, i % 128, 1.0f);
        processor.keyboardState.noteOff (1, i % 128, 0.0f);
    }
    processor.keyboardState.noteOn (1, heldKey, 1.0f);
    runBlock (processor, {});
    EXPECT_TRUE (engine().calls.empty()) << "still queued while the sound is off";

    processor.soundOff = false;
    runBlock (processor, {});
    EXPECT_GE (engine().calls.size(), (size_t) room);

    std::set<int> held;
    for (const auto& call : engine().calls)
    {
        if (call.what == "on")
            held.insert (call.b);
        else
            held.erase (call.b);
    }
    EXPECT_EQ (held, std::set<int> { heldKey });
    EXPECT_EQ (processor.midiDispatcher->heldNotes.size(), 1);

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

TEST_F (Bridge, HostEventsThatFillTheReservedRoomLetTheKeysWaitAndNothingIsDropped)
{
    // Long events fill the room as thousands of short ones would, without
    // the buffer's own search for each event's place taking seconds.
    const std::vector<juce::uint8> payload (1000, 0x10);
    const auto event = juce::MidiMessage::createSysExMessage (payload.data(), (int) payload.size());
    const auto count = KeyboardStateBridge::mergeCapacityBytes / KRPluginCore::midibuffer::eventBytes (event.getRawDataSize()) + 1;

    juce::MidiBuffer host;
    for (int i = 0; i < count; ++i)
        host.addEvent (event, i);
    state.noteOn (1, 60, 1.0f);

    EXPECT_EQ (&bridge.mergeOnScreenNotes (host), &host) << "the host's events as they are";
    EXPECT_EQ (host.getNumEvents(), count);

    juce::MidiBuffer next;
    const std::vector<std::pair<int, juce::String>> expected { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127).getDescription() } };
    EXPECT_EQ (eventsOf (bridge.mergeOnScreenNotes (next)), expected) << "the key comes with the next block";
}
