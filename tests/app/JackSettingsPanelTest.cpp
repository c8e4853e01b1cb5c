// The settings panel on the framework's JACK devices, with a JACK server
// (dummy backend) that app_jack_panel_test.sh started: the server changes its
// buffer size while the program plays, and the panel shows the size that
// plays, each way.

#include <gtest/gtest.h>

#include "standalone_plugin/RecordingProcessor.h"
#include "standalone_plugin/SelectorBoxes.h"
#include "standalone_plugin/SettingsComponent.h"
#include "support/PumpUntil.h"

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
