// The settings panel on the framework's JACK devices, with a JACK server
// (dummy backend) that app_jack_panel_test.sh started: the server changes its
// buffer size while the program plays, and the panel shows the size that
// plays, each way; the server quits and starts again and MIDI sources (the
// test's stand-in) are plugged in, and the panel stays whole and lists them.

#include <gtest/gtest.h>

#include "standalone_plugin/RecordingProcessor.h"
#include "standalone_plugin/SelectorBoxes.h"
#include "standalone_plugin/SettingsComponent.h"
#include "support/PumpUntil.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Has the server run at `size` samples per period, as jack_bufsize does. */
void serverChangesBufferSize (int size)
{
    juce::ChildProcess bufsize;
    ASSERT_TRUE (bufsize.start ("jack_bufsize " + juce::String (size)));
    ASSERT_TRUE (bufsize.waitForProcessToFinish (20000));
    ASSERT_EQ (bufsize.getExitCode(), 0u) << bufsize.readAllProcessOutput();
}
}

TEST (JackSettingsPanel, ShowsTheBufferSizeTheServerChangesToWhileTheProgramPlays)
{
    KRStandalonePluginHolder::Services services;
    services.createProcessor = [] { return std::make_unique<testsupport::RecordingProcessor>(); };
    KRStandalonePluginHolder holder (nullptr, false, {}, {}, std::move (services));

    auto* device = holder.getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr) << "no JACK device: is the test's server running?";
    ASSERT_EQ (device->getTypeName(), "JACK");

    KRStandalonePluginHolder::SettingsComponent panel (holder, holder.getDeviceManager(), 0, 2);
    panel.setSize (500, 550);
    const auto shown = [&panel] { return selectorboxes::shownInBox (panel.getDeviceSelector(), "ms)"); };
    ASSERT_TRUE (shown().startsWith ("512 samples")) << shown();

    for (const auto size : { 1024, 512 })
    {
        serverChangesBufferSize (size);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return shown().startsWith (juce::String (size) + " samples"); }, 20000))
            << "the server runs " << size << ", the panel shows " << shown();
    }
}

namespace
{
/** The JACK server of the test's name (JACK_DEFAULT_SERVER), dummy backend
    at 48 kHz and 512 samples, as app_jack_panel_test.sh starts it. */
class JackServer
{
public:
    /** Ends the server with the id `pid` (the script's), as a server that
        quits: it tells its clients. */
    static void end (pid_t pid)
    {
        ASSERT_GT (pid, 0);
        ASSERT_EQ (::kill (pid, SIGTERM), 0);
        EXPECT_TRUE (testsupport::pumpUntil ([pid] { return ::kill (pid, 0) != 0 && ! answers(); }, 20000)) << "the server did not end";
    }

    void start()
    {
        const char* args[] = { "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512", nullptr };
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init (&quiet);
        posix_spawn_file_actions_addopen (&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto failed = posix_spawnp (&pid, "jackd", &quiet, nullptr, const_cast<char**> (args), environ);
        posix_spawn_file_actions_destroy (&quiet);
        ASSERT_EQ (failed, 0);
        ASSERT_TRUE (testsupport::pumpUntil (answers, 20000)) << "the server did not start again";
    }

    ~JackServer()
    {
        if (pid > 0 && ::kill (pid, SIGTERM) == 0)
            ::waitpid (pid, nullptr, 0);
    }

    /** Whether a server of the test's name answers (jack_lsp). */
    static bool answers()
    {
        juce::ChildProcess lsp;
        return lsp.start ("jack_lsp", 0) && lsp.waitForProcessToFinish (5000) && lsp.getExitCode() == 0;
    }

private:
    pid_t pid = 0;
};

/** The captions of the selector's rate and size boxes (those there are) that
    show their whole text. */
juce::StringArray wholeRateAndSizeCaptions (juce::Component& selector)
{
    juce::StringArray whole;

    for (auto* label : selectorboxes::findAll<juce::Label> (selector))
        if ((label->getText() == "Sample rate:" || label->getText() == "Audio buffer size:") && label->isShowing()
            && (float) label->getWidth() >= label->getLookAndFeel().getLabelFont (*label).getStringWidthFloat (label->getText()))
            whole.add (label->getText());

    return whole;
}

/** A picture of the panel in the folder the script names, for a person to look at. */
void keepPicture (juce::Component& panel, const juce::String& name)
{
    const juce::File folder (juce::SystemStats::getEnvironmentVariable ("VELMORA_TEST_ARTEFACTS", {}));

    if (folder == juce::File() || ! folder.createDirectory())
        return;

    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (panel.createComponentSnapshot (panel.getLocalBounds()), out);
}
}

// The server quits under the open panel and starts again; a MIDI source (the
// test's stand-in) is plugged in while the panel is open and another while it
// is closed: the panel is whole again with the device and lists every source.
TEST (JackSettingsPanel, StaysWholeAcrossTheServerGoingAndComingAndListsTheMidiSourcesPluggedIn)
{
    const auto sources = juce::File (juce::SystemStats::getEnvironmentVariable ("TEST_MIDI_SOURCES", {}));
    const auto scriptServer = juce::SystemStats::getEnvironmentVariable ("VELMORA_TEST_JACKD_PID", "0").getIntValue();
    ASSERT_TRUE (sources.isDirectory()) << "no MIDI sources: is the test run by its script?";

    KRStandalonePluginHolder::Services services;
    services.createProcessor = [] { return std::make_unique<testsupport::RecordingProcessor>(); };
    KRStandalonePluginHolder holder (nullptr, false, {}, {}, std::move (services));
    ASSERT_NE (holder.getDeviceManager().getCurrentAudioDevice(), nullptr) << "no JACK device: is the test's server running?";

    juce::Component window;
    KRStandalonePluginHolder::SettingsComponent panel (holder, holder.getDeviceManager(), 0, 2);
    panel.setSize (500, 550);
    window.setBounds (50, 50, 500, 550);
    window.addAndMakeVisible (panel);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_EQ (wholeRateAndSizeCaptions (panel.getDeviceSelector()).size(), 2);

    // A keyboard plugged in while the panel is open.
    const auto listed = [&panel] (const juce::String& name) {
        for (const auto& input : panel.getMidiInputList().getShownInputs())
            if (input.name == name)
                return true;
        return false;
    };
    ASSERT_FALSE (listed ("Velmora Test Keys"));
    ASSERT_TRUE (sources.getChildFile ("Velmora Test Keys").create());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return listed ("Velmora Test Keys"); }, 5000)) << "the source plugged in is not listed";
    keepPicture (panel, "jack-panel-midi-source-added");

    // The server quits and starts again under the open panel.
    JackServer::end (scriptServer);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return wholeRateAndSizeCaptions (panel.getDeviceSelector()).isEmpty(); }, 10000))
        << "the rate and size boxes stay while the server is away";
    JackServer server;
    server.start();
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return wholeRateAndSizeCaptions (panel.getDeviceSelector()).size() == 2; }, 20000))
        << "the device is back, whole captions: " << wholeRateAndSizeCaptions (panel.getDeviceSelector()).joinIntoString (", ");

    // A keyboard plugged in while the panel is closed shows as it opens.
    panel.setVisible (false);
    ASSERT_TRUE (sources.getChildFile ("Velmora Test Pads").create());
    panel.setVisible (true);
    EXPECT_TRUE (listed ("Velmora Test Pads")) << "the source plugged in while the panel was closed is not listed";
    EXPECT_TRUE (listed ("Velmora Test Keys"));
    ASSERT_TRUE (testsupport::deliverPending());
    keepPicture (panel, "jack-panel-device-back");
}
