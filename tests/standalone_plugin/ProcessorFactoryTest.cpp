// The program's processor in the program's main window: the synth with its
// editor, whose settings toggle opens the audio/MIDI settings panel on the
// window's devices.

#include <gtest/gtest.h>

#include "ProgramWindow.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "rui_components/WidgetSnapshot.h"
#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/ProcessorFactory.h"
#include "standalone_plugin/SettingsComponent.h"
#include "support/PumpUntil.h"
#include "support/StagedResources.h"
#include "synth_editor/PluginEditor.h"

TEST (ProgramProcessor, IsTheSynthWithItsEditorWhoseSettingsToggleOpensThePanelOnTheWindowsDevices)
{
    // When nothing is staged at the test resources directory the test is skipped rather than
    // failed.
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };
    if (! resources.available)
        GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();

    // Declared first so the standalone marking outlives the window, which is destroyed before it;
    // the fake system likewise outlives the window that uses its devices.
    testsupport::AsTheStandaloneProgram standalone;
    testsupport::FakeAudioSystem system;
    const auto owned = testsupport::makeProgramWindow (system);
    auto& window = *owned;
    // The window's holder must be the process-wide instance.
    ASSERT_EQ (KRStandalonePluginHolder::getInstance(), window.getPluginHolder());

    auto* editor = dynamic_cast<VelmoraAudioProcessorEditor*> (window.getPluginHolder()->getProcessor()->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    auto& toggle = editor->header.settingsToggle;

    // The first click opens the panel and the second closes it; each waits, pumping messages,
    // until the toggle shows the expected state.
    for (const auto on : { true, false })
    {
        toggle.triggerClick();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return toggle.getToggleState() == on; }));
        // The panel still exists after closing; only its visibility follows the toggle.
        ASSERT_NE (dynamic_cast<KRStandalonePluginHolder::SettingsComponent*> (editor->settingsPanel.get()), nullptr);
        EXPECT_EQ (editor->settingsPanel->isVisible(), on);

        // A snapshot is taken only while the panel is showing.
        if (on)
            ruitest::snapshotArtefact (*editor, "editor-with-settings-panel", 1);
    }
}
