// A sound server that quits closes the program's device without asking; the
// device manager keeps the dead device and never opens it again. The program
// closes it, says in its window which device went away, and opens it again by
// itself once the server is back, as the player set it up: output, rate and
// buffer size. It then says nothing more.

#include "HolderTestFixture.h"

#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/PumpUntil.h"

using testsupport::HolderTest;

namespace
{
struct ComeBackCase
{
    const char* name;
    /** "audioSetup" before the start; empty: nothing chosen. */
    const char* chosen;
    const char* device;
    double rate;
    int bufferSize;
};

std::vector<ComeBackCase> comeBackCases()
{
    return {
        { "the device the player chose", R"(<DEVICESETUP deviceType="Fake" audioOutputDeviceName="Other")"
                                         R"( audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>)",
          "Other", 48000.0, 256 },
        { "the default device, nothing chosen", "", "Fake Device", 44100.0, 512 },
    };
}
}

class AudioDeviceWatchTest : public HolderTest
{
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        system.deviceNames = { "Fake Device", "Other" };
        system.otherBufferSizes = { 256, 1024 };
    }

    juce::AudioIODevice* openDevice()
    {
        auto* device = holder->getDeviceManager().getCurrentAudioDevice();
        return device != nullptr && device->isOpen() ? device : nullptr;
    }

    /** The device stops by itself, and its system lists it no more. */
    void serverQuits (const juce::String& device)
    {
        system.deviceNames.removeString (device);
        system.runningDevice->closeByItself();
    }
};

TEST_F (AudioDeviceWatchTest, ADeviceThatClosesItselfIsClosedAndOpenedAgainAsItWasSetUpOnceItIsBack)
{
    for (const auto& c : comeBackCases())
    {
        SCOPED_TRACE (c.name);
        settings().setValue (standalone::settingskeys::audioSetup, c.chosen);
        startHolder();
        ASSERT_NE (openDevice(), nullptr);
        ASSERT_EQ (currentDeviceName(), c.device);

        serverQuits (c.device);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return holder->getAudioDeviceNotice().toString().isNotEmpty(); }))
            << "the device's going is not noticed";
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return holder->getDeviceManager().getCurrentAudioDevice() == nullptr; }))
            << "the dead device is kept";
        EXPECT_EQ (holder->getAudioDeviceNotice().toString(),
                   "The audio device Fake (" + juce::String (c.device) + ") went away. Velmora plays again as soon as it is back.");

        // Still away a while later: nothing is opened.
        testsupport::pumpUntil ([] { return false; }, 3 * standalone::AudioDeviceWatch::lookIntervalMs);
        EXPECT_EQ (openDevice(), nullptr);

        system.deviceNames.add (c.device);
        auto* device = testsupport::pumpUntil ([&] { return openDevice() != nullptr; }) ? openDevice() : nullptr;

        if (device == nullptr)
        {
            ADD_FAILURE() << "not opened again";
            stopHolder();
            continue;
        }

        EXPECT_EQ (device->getName(), c.device);
        EXPECT_EQ (device->getCurrentSampleRate(), c.rate);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), c.bufferSize);
        EXPECT_TRUE (device->isPlaying());
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return holder->getAudioDeviceNotice().toString().isEmpty(); })) << "the notice stays";

        // The processor plays again, and the settings still hold the choice.
        deliver (c.bufferSize);
        EXPECT_EQ (processor->longestBlock, c.bufferSize);
        stopHolder();
        EXPECT_EQ (settings().getValue (standalone::settingskeys::audioSetup).contains (c.device), juce::String (c.chosen).isNotEmpty());
    }
}

// The player sees it in the program's window: a line along its bottom names
// the device while it is away, and goes once it is back.
TEST_F (AudioDeviceWatchTest, TheWindowSaysWhichDeviceWentAwayUntilItIsBack)
{
    KRStandalonePluginHolder::Services services;
    services.createDeviceTypes = system.makeDeviceTypes();
    services.createProcessor = [] { return std::make_unique<testsupport::RecordingProcessor>(); };
    KRStandaloneFilterWindow window ("Velmora", juce::Colours::black, nullptr, false, {}, {}, std::move (services));
    window.setVisible (true);

    auto* content = dynamic_cast<standalone::MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (content, nullptr);
    const auto& line = content->getNoticeLine();
    EXPECT_FALSE (line.isVisible());

    serverQuits ("Fake Device");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return line.isVisible(); })) << "the window says nothing";
    EXPECT_EQ (line.getText(), "The audio device Fake (Fake Device) went away. Velmora plays again as soon as it is back.");
    EXPECT_EQ (line.getBounds(), content->getLocalBounds().removeFromBottom (standalone::MainContentComponent::noticeHeight));

    system.deviceNames.add ("Fake Device");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! line.isVisible(); })) << "the line stays once the device is back";
}
