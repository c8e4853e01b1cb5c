// The audio device changes under a playing synth: the settings panel switches
// the device, its sample rate or its buffer size while notes sound. The device
// manager stops the old device and starts the new one; the holder prepares the
// processor again for it. No note may be left sounding for good, whether its
// note-off comes after the switch or arrives while the switch is under way.

#include "HolderTestFixture.h"

using testsupport::HolderTest;

namespace
{
struct SwitchCase
{
    const char* name;
    std::function<void (juce::AudioDeviceManager::AudioDeviceSetup&)> change;
};

std::vector<SwitchCase> switchCases()
{
    return {
        { "another device", [] (auto& s) { s.outputDeviceName = s.inputDeviceName = "Second Device"; } },
        { "another buffer size", [] (auto& s) { s.bufferSize = 256; } },
        { "another sample rate", [] (auto& s) { s.sampleRate = 48000.0; } },
    };
}
}

class DeviceSwitchTest : public HolderTest
{
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        system.deviceNames = { "Fake Device", "Second Device" };
        system.otherBufferSizes = { 256 };
        startHolderWithSynth();
    }

    void send (const juce::MidiMessage& message)
    {
        holder->getPlayer().handleIncomingMidiMessage (nullptr, stamped (message));
    }

    /** The loudest sample of `seconds` of device blocks at the current size. */
    float play (double seconds)
    {
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        const auto blockSize = device->getCurrentBufferSizeSamples();
        const auto blocks = (int) (seconds * device->getCurrentSampleRate() / blockSize) + 1;
        auto loudest = 0.0f;

        for (int i = 0; i < blocks; ++i)
            loudest = juce::jmax (loudest, deliverAndMeasure (blockSize));

        return loudest;
    }

    void switchDevice (const SwitchCase& c)
    {
        auto& manager = holder->getDeviceManager();
        auto setup = manager.getAudioDeviceSetup();
        c.change (setup);
        ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
    }
};

TEST_F (DeviceSwitchTest, ANoteReleasedAfterTheSwitchFallsSilent)
{
    for (const auto& c : switchCases())
    {
        SCOPED_TRACE (c.name);
        send (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        ASSERT_GT (play (0.3), 0.01f) << "the note does not sound before the switch";

        switchDevice (c);
        play (0.1);

        // The switch prepares the processor again, which ends the notes that
        // sounded; a key pressed on the new device is one whose release must
        // still come through.
        send (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100));
        ASSERT_GT (play (0.3), 0.01f) << "a note played after the switch does not sound";
        send (juce::MidiMessage::noteOff (1, 60));
        send (juce::MidiMessage::noteOff (1, 67));

        play (3.0);
        EXPECT_LT (play (0.5), 1.0e-4f);
    }
}

TEST_F (DeviceSwitchTest, ANoteReleasedWhileTheDeviceSwitchesFallsSilent)
{
    for (const auto& c : switchCases())
    {
        SCOPED_TRACE (c.name);
        send (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100));
        ASSERT_GT (play (0.3), 0.01f) << "the note does not sound before the switch";

        // The note-off waits in the MIDI queue while the old device stops.
        send (juce::MidiMessage::noteOff (1, 64));
        switchDevice (c);

        play (3.0);
        EXPECT_LT (play (0.5), 1.0e-4f);
    }
}
