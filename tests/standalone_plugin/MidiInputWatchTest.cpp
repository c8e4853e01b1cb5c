// Keys are down on MIDI keyboards when an input stops delivering: the player
// switches it off in the settings panel, or unplugs it. Its note-offs can no
// longer arrive, so the program lets its notes go itself: they fall silent
// and their keys go up, and nothing else stops: the other input's notes and
// an on-screen key play on, also where the stopped input held the same key
// (the synth plays one note per key, whatever the channel). Switched on
// again, the input plays as before and leaves no note behind.

#include "HolderTestFixture.h"

#include "plugincore/processor/AudioProcessorBase.h"
#include "support/PumpUntil.h"

using testsupport::HolderTest;

namespace
{
const juce::String keyboard { "keyboard" }, pads { "pads" };
constexpr int onScreenKey = 48;

struct StopCase
{
    const char* name;
    /** The device manager reports the change (switched off in the settings
        panel), or nothing does (the device went away). */
    bool reported;
    /** The input that stops: the keyboard plays first (channel 1), the pads
        second (channel 2). */
    juce::String stops;
    std::vector<int> keyboardKeys, padsKeys;
};

std::vector<StopCase> stopCases()
{
    return {
        { "a key, the keyboard switched off", true, keyboard, { 60 }, { 72 } },
        { "a chord, the keyboard switched off", true, keyboard, { 60, 64, 67 }, { 72 } },
        { "a key, the keyboard gone", false, keyboard, { 60 }, { 72 } },
        { "a chord, the keyboard gone", false, keyboard, { 60, 64, 67 }, { 72 } },
        { "a chord, the pads switched off", true, pads, { 60 }, { 72, 76, 79 } },
        { "a chord, the pads gone", false, pads, { 60 }, { 72, 76, 79 } },
        { "a key the pads hold too, the keyboard gone", false, keyboard, { 60, 64 }, { 60, 72 } },
        { "the key held on screen, the keyboard switched off", true, keyboard, { onScreenKey, 64 }, { 72 } },
    };
}
}

class MidiInputWatchTest : public HolderTest
{
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        openMidiInputs = { keyboard, pads };
        isKeyHeldOnScreen = KRPluginCore::isKeyHeldOnScreen;
        startHolderWithSynth();
    }

    KRPluginCore::AudioProcessorBase& synth() { return *dynamic_cast<KRPluginCore::AudioProcessorBase*> (holder->getProcessor()); }

    void send (const juce::String& input, const juce::MidiMessage& message)
    {
        holder->getPlayer().handleMidiFromInput (input, stamped (message));
    }

    bool drawn (int key) { return synth().keyboardState.isNoteOnForChannels (0xffff, key); }

    /** Plays device blocks, with the message loop running between them,
        until `done` holds or `seconds` have passed; whether it held. */
    bool playUntil (const std::function<bool()>& done, double seconds)
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        while (! done())
        {
            if (juce::Time::getMillisecondCounterHiRes() > until)
                return false;

            deliver (512);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** The loudest sample of `seconds` of device blocks. */
    float play (double seconds)
    {
        auto loudest = 0.0f;

        for (int i = 0; i < (int) (seconds * 44100.0 / 512.0) + 1; ++i)
            loudest = juce::jmax (loudest, deliverAndMeasure (512));

        return loudest;
    }
};

TEST_F (MidiInputWatchTest, TheNotesOfAnInputThatStopsGoUpAndSilentWhileOtherNotesPlayOn)
{
    for (const auto& c : stopCases())
    {
        SCOPED_TRACE (c.name);
        const auto& stoppedKeys = c.stops == keyboard ? c.keyboardKeys : c.padsKeys;
        const auto& otherKeys = c.stops == keyboard ? c.padsKeys : c.keyboardKeys;
        const auto keptElsewhere = [&] (int k) { return k == onScreenKey || std::find (otherKeys.begin(), otherKeys.end(), k) != otherKeys.end(); };
        const auto all = [this] (const std::vector<int>& keys, bool down) {
            return std::all_of (keys.begin(), keys.end(), [this, down] (int k) { return drawn (k) == down; });
        };

        for (auto key : c.keyboardKeys)
            send (keyboard, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100));
        for (auto key : c.padsKeys)
            send (pads, juce::MidiMessage::noteOn (2, key, (juce::uint8) 100));
        synth().keyboardState.noteOn (1, onScreenKey, 0.8f);

        ASSERT_TRUE (playUntil ([&] { return all (c.keyboardKeys, true) && all (c.padsKeys, true) && drawn (onScreenKey); }, 2.0))
            << "the notes do not sound before the input stops";

        // Switched off and on again at once (the device manager tells its
        // listeners of both), or its device gone and back later (nothing
        // tells).
        std::vector<int> goneKeys, keptKeys;
        for (auto key : stoppedKeys)
            (keptElsewhere (key) ? keptKeys : goneKeys).push_back (key);

        openMidiInputs = { c.stops == keyboard ? pads : keyboard };

        if (c.reported)
        {
            holder->getDeviceManager().sendSynchronousChangeMessage();
            openMidiInputs = { keyboard, pads };
            holder->getDeviceManager().sendSynchronousChangeMessage();
        }

        EXPECT_TRUE (playUntil ([&] { return all (goneKeys, false); }, 2.0)) << "the stopped input's keys stay down";
        EXPECT_TRUE (all (otherKeys, true)) << "the other input's notes were let go";
        EXPECT_TRUE (all (keptKeys, true)) << "a key held elsewhere too was let go";
        EXPECT_TRUE (drawn (onScreenKey)) << "the on-screen key was let go";

        // The keys were let go while the input was off (nothing arrives):
        // nothing of them comes back with it.
        openMidiInputs = { keyboard, pads };
        playUntil ([] { return false; }, 0.2);
        EXPECT_TRUE (all (goneKeys, false)) << "a key came back down with the input";

        // It plays again as before.
        const auto channel = c.stops == keyboard ? 1 : 2;
        send (c.stops, juce::MidiMessage::noteOn (channel, goneKeys.front(), (juce::uint8) 100));
        EXPECT_TRUE (playUntil ([&] { return drawn (goneKeys.front()); }, 2.0)) << "the input switched on again does not play";
        send (c.stops, juce::MidiMessage::noteOff (channel, goneKeys.front()));

        // The other holders let go, and everything falls silent.
        for (auto key : c.stops == keyboard ? c.padsKeys : c.keyboardKeys)
            send (c.stops == keyboard ? pads : keyboard, juce::MidiMessage::noteOff (c.stops == keyboard ? 2 : 1, key));
        synth().keyboardState.noteOff (1, onScreenKey, 0.0f);

        EXPECT_TRUE (playUntil ([&] { return all (c.keyboardKeys, false) && all (c.padsKeys, false) && ! drawn (onScreenKey); }, 2.0));
        play (3.0);
        EXPECT_LT (play (0.5), 1.0e-4f) << "a note sounds on";
    }
}
