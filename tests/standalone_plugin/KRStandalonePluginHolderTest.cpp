/*
 * Tests the standalone holder on the fake audio system: the order in which it opens the device,
 * restores the processor's state and connects the processor, how it restores and writes back the
 * device set-up, muting and state, and how it falls back to defaults on damaged settings. Each
 * test starts a holder through the fixture, whose recording processor logs each call in `events`.
 * Audio runs only when a test calls `deliver`. `reopenSettings` writes the settings file and reads
 * it back, which stands for a restart.
 */
#include "HolderTestFixture.h"

#include "standalone_plugin/SettingsKeys.h"
#include "standalone_plugin/StandaloneDeviceManager.h"
#include "support/PumpUntil.h"

namespace keys = standalone::settingskeys;
using testsupport::HolderTest;

TEST_F (HolderTest, RestoresTheProcessorStateAfterOpeningTheDeviceAndBeforeConnectingTheProcessor)
{
    settings().setValue (keys::filterState, encodeState ("saved state"));
    startHolder();

    // The fixture's `onSetState` callback records whether a device was running, so true here means
    // the device was already open when the state came in. The order of the first two events shows
    // the state arrived before `prepare`.
    EXPECT_TRUE (deviceRunningAtStateRestore);
    ASSERT_GE (processor->events.size(), 2);
    EXPECT_EQ (processor->events[0], "setState");
    EXPECT_EQ (processor->events[1], "prepare");
    EXPECT_EQ (processor->state.toString(), "saved state");

    // After one device block the last call is `process`, so the processor was connected only after
    // it was prepared.
    deliver (512);
    EXPECT_EQ (processor->events[processor->events.size() - 1], "process");
}

TEST_F (HolderTest, GivesTheProcessorSilenceWhileTheInputIsMutedAndTheDeviceInputOnceUnmuted)
{
    // Two processor inputs in a 2-in, 2-out layout give the device input a path to the processor,
    // which the holder reports as a possible feedback loop. The input therefore starts muted.
    startHolder (2, { KRStandalonePluginHolder::PluginInOuts { 2, 2 } });
    EXPECT_TRUE (holder->hasPotentialFeedbackLoop());

    deliver (512, 1.0f);
    EXPECT_EQ (processor->loudestInput, 0.0f);

    // The new mute value reaches the audio side through pending messages, so they must be
    // delivered before the next block shows the input.
    holder->getMuteInputValue() = false;
    ASSERT_TRUE (testsupport::deliverPending());

    deliver (512, 1.0f);
    EXPECT_EQ (processor->loudestInput, 1.0f);
}

TEST_F (HolderTest, NeverHandsTheProcessorABlockLongerThanTheDeviceAnnounced)
{
    // One delivery of 1000 samples must reach the processor in pieces of at most the announced
    // 256.
    system.announcedBufferSize = 256;
    startHolder();

    deliver (1000);
    EXPECT_EQ (processor->longestBlock, 256);
}

TEST_F (HolderTest, WritesAnEmptyAudioSetupAndMutedInputWhenNothingWasChosen)
{
    startHolder();
    EXPECT_FALSE (holder->hasPotentialFeedbackLoop());
    stopHolder();

    // With no set-up ever chosen, shut-down still writes the key, but with an empty value, and
    // writes the input as muted ("1").
    EXPECT_TRUE (settings().containsKey (keys::audioSetup));
    EXPECT_EQ (settings().getValue (keys::audioSetup), "");
    EXPECT_EQ (settings().getValue (keys::shouldMuteInput), "1");
}

TEST_F (HolderTest, KeepsDeviceSetUpMutingAndProcessorStateAcrossARestart)
{
    // A second device lets a restored choice differ from the default, which is the first device.
    system.deviceNames = { "Fake Device", "Second Device" };
    // A root tag in another letter case still counts as a device set-up.
    settings().setValue (keys::audioSetup, "<devicesetup deviceType=\"Fake\" audioOutputDeviceName=\"Second Device\" "
                                           "audioInputDeviceName=\"Second Device\"/>");
    settings().setValue (keys::shouldMuteInput, "0");
    settings().setValue (keys::filterState, encodeState ("first run"));
    reopenSettings();

    startHolder();
    EXPECT_EQ (currentDeviceName(), "Second Device");
    EXPECT_EQ (processor->state.toString(), "first run");

    // The processor's state is replaced here, so the second start can only show "second run" if
    // `savePluginState` wrote it.
    processor->state = juce::MemoryBlock ("second run", 10);
    holder->savePluginState();
    stopHolder();
    reopenSettings();

    // The set-up is written back with an upper-case root tag and on a single line, whatever case
    // it was read in.
    EXPECT_TRUE (settings().getValue (keys::audioSetup).startsWith ("<DEVICESETUP "));
    EXPECT_FALSE (settings().getValue (keys::audioSetup).containsChar ('\n'));
    EXPECT_EQ (settings().getValue (keys::shouldMuteInput), "0");
    EXPECT_EQ (decodeState (settings().getValue (keys::filterState)), "second run");

    startHolder();
    EXPECT_EQ (currentDeviceName(), "Second Device");
    EXPECT_EQ (processor->state.toString(), "second run");
    EXPECT_FALSE ((bool) holder->getMuteInputValue().getValue());
}

namespace
{
// Each case puts one bad value under one key. `said` marks the cases that must leave a one-line
// restore problem for the player.
struct DamagedSettingsCase
{
    const char* name;
    const char* key;
    juce::String value;
    bool said = false; // one line for the terminal says what was not restored
};

std::vector<DamagedSettingsCase> damagedSettingsCases()
{
    return {
        { "a saved device that is gone", keys::audioSetup, "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Gone\"/>" },
        { "a saved device type that is gone", keys::audioSetup, "<DEVICESETUP deviceType=\"ASIO\" audioOutputDeviceName=\"Gone\"/>" },
        { "a set-up that is not XML", keys::audioSetup, "not < xml" },
        { "a set-up with another root", keys::audioSetup, "<SOMETHING/>" },
        { "a state of no bytes", keys::filterState, "0." },
        { "a state that does not decode", keys::filterState, "no dot here", true },
        { "a state the processor rejects", keys::filterState, HolderTest::encodeState ("reject") },
        { "a state the processor throws on", keys::filterState, HolderTest::encodeState ("throw"), true },
        { "a muting key in another letter case", "ShouldMuteInput", "0" },
    };
}
}

TEST_F (HolderTest, FallsBackToDefaultsForEveryDamagedSetting)
{
    for (const auto& c : damagedSettingsCases())
    {
        SCOPED_TRACE (c.name);
        settings().setValue (c.key, c.value);

        startHolder();
        // Defaults are the first fake device, the recording processor's "default" state and a
        // muted input.
        EXPECT_EQ (currentDeviceName(), "Fake Device");
        EXPECT_EQ (processor->state.toString(), "default");
        EXPECT_TRUE ((bool) holder->getMuteInputValue().getValue());
        EXPECT_EQ (holder->getRestoreProblem().isNotEmpty(), c.said) << holder->getRestoreProblem();
        EXPECT_FALSE (holder->getRestoreProblem().containsAnyOf ("\r\n"));

        deliver (512);
        EXPECT_EQ (processor->longestBlock, 512);
        // Restoring does not repair the stored value; only a later save overwrites it.
        EXPECT_EQ (settings().getValue (c.key), c.value) << "kept until the next save";

        stopHolder();
        settings().clear();
    }
}

TEST_F (HolderTest, RunsWithoutSettingsAndWithoutAnyAudioDevice)
{
    system.deviceNames.clear();
    // The holder starts with no settings at all and no device to open.
    startHolder (0, {}, false);

    EXPECT_EQ (holder->getDeviceManager().getCurrentAudioDevice(), nullptr);
    ASSERT_NE (holder->getProcessor(), nullptr);
    // Even without a device, the processor is prepared at 44100 Hz and 512 samples.
    EXPECT_EQ (holder->getProcessor()->getSampleRate(), 44100.0);
    EXPECT_EQ (holder->getProcessor()->getBlockSize(), 512);

    holder->savePluginState();
    stopHolder();
    // A holder without settings writes nothing into the fixture's settings file.
    EXPECT_FALSE (settings().containsKey (keys::audioSetup));
}

TEST_F (HolderTest, IsFoundOnlyInAStandaloneProcessWithAMainWindow)
{
    startHolder();
    // The wrapper type is process-wide, so it is put back at the end to keep later tests
    // unaffected.
    const auto saved = juce::PluginHostType::jucePlugInClientCurrentWrapperType;

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    EXPECT_EQ (KRStandalonePluginHolder::getInstance(), nullptr);

    // A holder that no main window owns is not the program's holder.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    EXPECT_EQ (KRStandalonePluginHolder::getInstance(), nullptr);

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved;
}

TEST_F (HolderTest, WritesADeviceSetUpChosenWhileRunningAtOnceButNotTheDefaults)
{
    system.deviceNames = { "Fake Device", "Second Device" };
    startHolder();
    // The start-up's own change messages are handled first, so the checks below see their full
    // effect.
    ASSERT_TRUE (testsupport::deliverPending());

    // The defaults of a first start leave the settings untouched until shut-down.
    EXPECT_FALSE (settings().containsKey (keys::audioSetup));
    EXPECT_FALSE (settings().needsToBeSaved());

    auto& manager = holder->getDeviceManager();
    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = setup.inputDeviceName = "Second Device";
    holder->getDeviceKeeper().playerPicksAudio (false); // as the settings panel has it
    // An empty error string means the device manager accepted the new set-up.
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

    // The set-up is written in response to a message, not inside `setAudioDeviceSetup`, so the
    // test pumps messages until the key appears.
    EXPECT_TRUE (testsupport::pumpUntil ([this] { return settings().containsKey (keys::audioSetup); }));
    EXPECT_TRUE (settings().getValue (keys::audioSetup).contains ("audioOutputDeviceName=\"Second Device\""));
    // The new set-up is held in memory and still marked as unsaved, so it reaches the disk only on
    // the next save.
    EXPECT_TRUE (settings().needsToBeSaved());
}

TEST_F (HolderTest, DescribesTheOpenedAudioDeviceOrItsAbsenceInOneLine)
{
    startHolder();
    // With the fake defaults (type Fake, first device, 44100 Hz, 512 samples), the line names each
    // of these values.
    EXPECT_EQ (holder->getDeviceKeeper().getState().playsLine(),
               "Velmora plays through Fake (Fake Device), 44100 Hz, 512 samples per block.");
    stopHolder();

    // Without devices, the line says that no device opened instead of naming one.
    system.deviceNames.clear();
    startHolder();
    EXPECT_EQ (holder->getDeviceKeeper().getState().playsLine(),
               "Velmora opened no audio device: it runs, but plays no sound.");
}
