// A sound server that quits closes the program's device without asking; the
// device manager keeps the dead device and never opens it again. The program
// closes it, says in its window which device went away, and opens it again by
// itself once the server is back, as the player set it up: output, rate and
// buffer size. It then says nothing more.
//
// The roads a player takes from the start: nothing chosen, the chosen device
// away or refusing to open (held by another program), with or without a
// fall-back to play through. The window says from the start why nothing plays
// or what plays in place of the chosen device, and once the device a start
// would open comes (or opens), or the player picks one, it plays.

#include "HolderTestFixture.h"

#include "standalone_plugin/ChosenDeviceSetup.h"
#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/SettingsKeys.h"
#include "support/MouseEvents.h"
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

class AudioDeviceWatchTest;

namespace
{
const char* const chosenOther = R"(<DEVICESETUP deviceType="Fake" audioOutputDeviceName="Other")"
                                R"( audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>)";
const char* const chosenBusy = R"(<DEVICESETUP deviceType="Fake" audioOutputDeviceName="Busy"/>)";
const char* const chosenNone = R"(<DEVICESETUP deviceType="Fake" audioOutputDeviceName="" audioInputDeviceName=""/>)";
const char* const busy = "Device or resource busy";

struct RoadCase
{
    const char* name;
    /** "audioSetup" before the start; empty: nothing chosen. */
    const char* chosen;
    /** The system's devices at the start, and those of them that refuse to open. */
    juce::StringArray devices, refusing;
    /** What plays after the start (empty: nothing) and what the window says. */
    const char* playsAtStart;
    const char* noticeAtStart;
    /** What then happens, and what plays after it. */
    std::function<void (AudioDeviceWatchTest&)> then;
    const char* playsThen;
    /** The device the settings keep after a quit (empty: none chosen). */
    const char* kept;
};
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
        ASSERT_NE (system.runningDevice, nullptr) << "nothing plays";
        system.deviceNames.removeString (device);
        system.runningDevice->closeByItself();
    }

public:
    /** The device that is open and plays; empty when none does. */
    juce::String playing()
    {
        auto* device = openDevice();
        return device != nullptr && device->isPlaying() ? device->getName() : juce::String();
    }

    /** What the window says once the watch has had its look. */
    juce::String notice() { return holder->getAudioDeviceNotice().toString(); }

    /** Waits until `device` plays and the window says `text`. */
    void expectPlays (const juce::String& device, const juce::String& text)
    {
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return playing() == device && notice() == text; }))
            << "plays \"" << playing() << "\", the window says: " << notice();
    }

    /** The player picks `device` in the settings panel, as the panel has
        it: the keeper is told of the pick, the device manager asked. */
    void pick (const juce::String& device)
    {
        // The panel lists what the type listed at its last scan.
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            auto* type = holder->getDeviceManager().getCurrentDeviceTypeObject();
            return type != nullptr && type->getDeviceNames (false).contains (device);
        })) << device
            << " is not listed";
        auto setup = holder->getDeviceManager().getAudioDeviceSetup();
        setup.outputDeviceName = device;
        setup.inputDeviceName = {};
        holder->getDeviceKeeper().playerPicksAudio (false);
        EXPECT_EQ (holder->getDeviceManager().setAudioDeviceSetup (setup, true), juce::String());
    }

    void comes (const juce::String& device) { system.deviceNames.add (device); }
    void frees (const juce::String& device) { system.refusals.remove (juce::StringRef (device)); }
    void refuses (const juce::String& device) { system.refusals.set (device, busy); }
    void goes (const juce::String& device)
    {
        serverQuits (device);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return notice().contains ("went away"); })) << "the going is not noticed";
    }
};

namespace
{
std::vector<RoadCase> roadCases()
{
    // clang-format off
    return {
        { "nothing chosen, no device; one comes", "", {}, {},
          "", "Velmora found no audio device to play through. It plays as soon as one comes.",
          [] (auto& t) { t.comes ("Fake Device"); }, "Fake Device", "" },
        { "the chosen device away, no other; it comes", chosenOther, {}, {},
          "", "The audio device Fake (Other) is not there. Velmora plays as soon as it comes.",
          [] (auto& t) { t.comes ("Other"); }, "Other", "Other" },
        { "the chosen device away, a fall-back plays; it comes", chosenOther, { "Fake Device" }, {},
          "Fake Device", "The audio device Fake (Other) is not there. Velmora plays through Fake (Fake Device) until it comes.",
          [] (auto& t) { t.comes ("Other"); }, "Other", "Other" },
        { "the chosen device refuses, a fall-back plays; it opens once free", chosenBusy, { "Fake Device", "Busy" }, { "Busy" },
          "Fake Device", "The audio device Fake (Busy) does not open (Device or resource busy). Velmora plays through Fake (Fake Device) meanwhile.",
          [] (auto& t) { t.frees ("Busy"); }, "Busy", "Busy" },
        { "the chosen device refuses, no other; it opens once free", chosenBusy, { "Busy" }, { "Busy" },
          "", "The audio device Fake (Busy) does not open (Device or resource busy). Velmora plays as soon as it opens.",
          [] (auto& t) { t.frees ("Busy"); }, "Busy", "Busy" },
        { "the chosen device refuses, a fall-back plays; the player picks another", chosenBusy, { "Fake Device", "Busy", "Third" }, { "Busy" },
          "Fake Device", "The audio device Fake (Busy) does not open (Device or resource busy). Velmora plays through Fake (Fake Device) meanwhile.",
          [] (auto& t) { t.pick ("Third"); }, "Third", "Third" },
        { "the chosen device plays and goes; the player picks another", chosenOther, { "Other", "Fake Device" }, {},
          "Other", "",
          [] (auto& t) { t.goes ("Other"); t.pick ("Fake Device"); }, "Fake Device", "Fake Device" },
        { "the chosen device goes and comes back refusing, a fall-back there; it opens once free", chosenOther, { "Other", "Fake Device" }, {},
          "Other", "",
          [] (auto& t) {
              t.goes ("Other");
              t.refuses ("Other");
              t.comes ("Other");
              t.expectPlays ("Fake Device", "The audio device Fake (Other) does not open (Device or resource busy). Velmora plays through Fake (Fake Device) meanwhile.");
              t.frees ("Other");
          }, "Other", "Other" },
        { "nothing chosen, the only device refuses; it opens once free", "", { "Busy" }, { "Busy" },
          "", "The audio device Fake (Busy) does not open (Device or resource busy). Velmora plays as soon as a device opens.",
          [] (auto& t) { t.frees ("Busy"); }, "Busy", "" },
        { "nothing chosen, every device refuses; the one freed opens", "", { "Fake Device", "Other" }, { "Fake Device", "Other" },
          "", "The audio device Fake (Fake Device) does not open (Device or resource busy). Velmora plays as soon as a device opens.",
          [] (auto& t) { t.frees ("Other"); }, "Other", "" },
        { "none chosen; the player picks one", chosenNone, { "Fake Device" }, {},
          "", "No audio device is chosen, so Velmora plays no sound.",
          [] (auto& t) { t.pick ("Fake Device"); }, "Fake Device", "Fake Device" },
    };
    // clang-format on
}
}

TEST_F (AudioDeviceWatchTest, FromTheStartTheWindowSaysWhyNothingPlaysAndWhatComesOrOpensPlays)
{
    for (const auto& c : roadCases())
    {
        SCOPED_TRACE (c.name);
        settings().setValue (standalone::settingskeys::audioSetup, c.chosen);
        system.deviceNames = c.devices;
        system.refusals.clear();

        for (const auto& device : c.refusing)
            refuses (device);

        startHolder();
        EXPECT_EQ (playing(), juce::String (c.playsAtStart));
        EXPECT_EQ (notice(), juce::String (c.noticeAtStart)) << "at the start";

        // A while later, nothing has changed by itself.
        testsupport::pumpUntil ([] { return false; }, 2 * standalone::AudioDeviceWatch::lookIntervalMs);
        EXPECT_EQ (playing(), juce::String (c.playsAtStart));
        EXPECT_EQ (notice(), juce::String (c.noticeAtStart)) << "a while later";

        c.then (*this);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return playing() == c.playsThen; })) << "plays \"" << playing() << "\"";
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return notice().isEmpty(); })) << "the window still says: " << notice();

        if (system.runningDevice != nullptr)
        {
            deliver (256);
            EXPECT_EQ (processor->longestBlock, 256) << "the processor is not played";
        }

        stopHolder();
        const auto kept = settings().getValue (standalone::settingskeys::audioSetup);
        EXPECT_EQ (standalone::ChosenDeviceSetup::audioDeviceOf (*juce::parseXML (kept.isEmpty() ? "<X/>" : kept))
                       .value_or (std::make_pair (juce::String(), juce::AudioDeviceManager::AudioDeviceSetup()))
                       .second.outputDeviceName,
                   c.kept)
            << kept;
        settings().removeValue (standalone::settingskeys::audioSetup);
    }
}

TEST_F (AudioDeviceWatchTest, ADeviceThatClosesItselfIsClosedAndOpenedAgainAsItWasSetUpOnceItIsBack)
{
    for (const auto& c : comeBackCases())
    {
        SCOPED_TRACE (c.name);
        settings().setValue (standalone::settingskeys::audioSetup, c.chosen);
        startHolder();
        ASSERT_NE (openDevice(), nullptr);
        ASSERT_EQ (currentDeviceName(), c.device);

        // The server quits: its thread stops the device at once and closes
        // it a moment later, while the system lists it no more. Meanwhile
        // nothing replaces it: deleting it then would end that thread.
        auto* quitting = system.runningDevice;
        ASSERT_NE (quitting, nullptr);
        system.deviceNames.removeString (c.device);
        quitting->stopsByItself();
        testsupport::pumpUntil ([] { return false; }, 3 * standalone::AudioDeviceWatch::lookIntervalMs);
        ASSERT_EQ (*system.deletedInTheirShutdown, 0) << "the device was deleted in its shutdown";
        quitting->closeByItself();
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

// The player sees it in the program's window: a line along its bottom says
// from the start that nothing plays, goes once a device plays, names the
// device while it is away, and goes once it is back. It stops short of the
// editor's resize corner, which a drag still resizes the window by.
TEST_F (AudioDeviceWatchTest, TheWindowSaysWhyNothingPlaysUntilADevicePlaysAndLeavesTheResizeCornerFree)
{
    system.deviceNames.clear();
    KRStandalonePluginHolder::Services services;
    services.createDeviceTypes = system.makeDeviceTypes();
    services.createProcessor = [] {
        auto created = std::make_unique<testsupport::RecordingProcessor>();
        created->editorHasCornerResizer = true;
        return created;
    };
    KRStandaloneFilterWindow window ("Velmora", juce::Colours::black, nullptr, false, {}, {}, std::move (services));
    window.setVisible (true);

    auto* content = dynamic_cast<standalone::MainContentComponent*> (window.getContentComponent());
    ASSERT_NE (content, nullptr);
    const auto& line = content->getNoticeLine();
    auto* editor = content->getEditor();
    juce::Component* corner = nullptr;

    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            corner = child;

    ASSERT_NE (corner, nullptr);

    // What a press at the corner's middle lands on drags it by (dx, dy).
    const auto dragCorner = [&] (float dx, float dy) {
        const auto middle = content->getLocalPoint (corner, corner->getLocalBounds().getCentre());
        auto* pressed = content->getComponentAt (middle);
        ASSERT_EQ (pressed, corner) << "the corner is covered";
        const auto start = corner->getLocalBounds().getCentre().toFloat(), end = start + juce::Point<float> (dx, dy);
        pressed->mouseDown (testsupport::mouseEventAt (*pressed, start));
        pressed->mouseDrag (testsupport::mouseDragEvent (*pressed, start, end));
        pressed->mouseUp (testsupport::mouseDragEvent (*pressed, start, end));
    };

    testsupport::deliverPending();
    EXPECT_TRUE (line.isVisible()) << "the window says nothing at the start";
    EXPECT_EQ (line.getText(), "Velmora found no audio device to play through. It plays as soon as one comes.");
    const auto width = editor->getWidth();
    dragCorner (100.0f, 50.0f);
    EXPECT_EQ (editor->getWidth(), width + 100) << "a drag at the corner does not resize";
    EXPECT_EQ (line.getBounds(), content->getLocalBounds().removeFromBottom (standalone::MainContentComponent::noticeHeight).withTrimmedRight (corner->getWidth()));

    system.deviceNames.add ("Fake Device");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return system.runningDevice != nullptr; })) << "the device that came does not play";
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! line.isVisible(); })) << "the line stays once a device plays";

    serverQuits ("Fake Device");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return line.isVisible(); })) << "the window says nothing";
    EXPECT_EQ (line.getText(), "The audio device Fake (Fake Device) went away. Velmora plays again as soon as it is back.");
    dragCorner (-100.0f, -50.0f);
    EXPECT_EQ (editor->getWidth(), width) << "a drag at the corner does not resize";

    system.deviceNames.add ("Fake Device");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! line.isVisible(); })) << "the line stays once the device is back";
}
