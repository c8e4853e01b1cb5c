// Keys are down on a MIDI keyboard when its input stops delivering: the
// player switches it off in the settings panel, or unplugs it. The keyboard's
// note-offs can no longer arrive, so the program lets its notes go itself:
// they fall silent and their keys go up, and nothing else stops: another
// input's note and an on-screen key play on. Switched on again, the input
// plays as before and leaves no note behind.

#include "HolderTestFixture.h"

#include "plugincore/processor/AudioProcessorBase.h"
#include "support/PumpUntil.h"

using testsupport::HolderTest;

namespace
{
struct StopCase
{
    const char* name;
    /** The device manager reports the change (switched off in the settings
        panel), or nothing does (the device went away). */
    bool reported;
    std::vector<int> keys; ///< held on the input that stops, channel 1
};

std::vector<StopCase> stopCases()
{
    return {
        { "a key, the input switched off", true, { 60 } },
        { "a chord, the input switched off", true, { 60, 64, 67 } },
        { "a key, the device gone", false, { 60 } },
        { "a chord, the device gone", false, { 60, 64, 67 } },
    };
}

const juce::String keyboard { "keyboard" }, pads { "pads" };
constexpr int padsKey = 72, onScreenKey = 48;
}

class MidiInputWatchTest : public HolderTest
{
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        openMidiInputs = { keyboard, pads };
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
        for (auto key : c.keys)
            send (keyboard, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100));
        send (pads, juce::MidiMessage::noteOn (2, padsKey, (juce::uint8) 100));
        synth().keyboardState.noteOn (1, onScreenKey, 0.8f);

        const auto allDrawn = [&] { return drawn (padsKey) && drawn (onScreenKey) && std::all_of (c.keys.begin(), c.keys.end(), [this] (int k) { return drawn (k); }); };
        ASSERT_TRUE (playUntil (allDrawn, 2.0)) << "the notes do not sound before the input stops";

        // Switched off and on again at once (the device manager tells its
        // listeners of both), or its device gone and back later (nothing
        // tells).
        const auto keysUp = [&] { return std::none_of (c.keys.begin(), c.keys.end(), [this] (int k) { return drawn (k); }); };
        openMidiInputs = { pads };

        if (c.reported)
        {
            holder->getDeviceManager().sendSynchronousChangeMessage();
            openMidiInputs = { keyboard, pads };
            holder->getDeviceManager().sendSynchronousChangeMessage();
        }

        EXPECT_TRUE (playUntil (keysUp, 2.0)) << "the stopped input's keys stay down";
        EXPECT_TRUE (drawn (padsKey)) << "the other input's note was let go";
        EXPECT_TRUE (drawn (onScreenKey)) << "the on-screen key was let go";

        // The keys were let go while the input was off (nothing arrives):
        // nothing of them comes back with it.
        openMidiInputs = { keyboard, pads };
        playUntil ([] { return false; }, 0.2);
        EXPECT_TRUE (keysUp()) << "a key came back down with the input";

        // It plays again as before.
        send (keyboard, juce::MidiMessage::noteOn (1, c.keys.front(), (juce::uint8) 100));
        EXPECT_TRUE (playUntil ([&] { return drawn (c.keys.front()); }, 2.0)) << "the input switched on again does not play";
        send (keyboard, juce::MidiMessage::noteOff (1, c.keys.front()));
        send (pads, juce::MidiMessage::noteOff (2, padsKey));
        synth().keyboardState.noteOff (1, onScreenKey, 0.0f);

        EXPECT_TRUE (playUntil ([&] { return keysUp() && ! drawn (padsKey) && ! drawn (onScreenKey); }, 2.0));
        play (3.0);
        EXPECT_LT (play (0.5), 1.0e-4f) << "a note sounds on";
    }
}
