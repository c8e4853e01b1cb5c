// The settings panel as the editor's header opens it: its size for the
// processor the holder runs.

#include "HolderTestFixture.h"

#include "standalone_plugin/EditorSettingsPanel.h"
#include "standalone_plugin/SettingsComponent.h"

using testsupport::HolderTest;

TEST_F (HolderTest, TheEditorsSettingsPanelIs500By550AndTallerByARowAndAHalfWhereTheProcessorCouldFeedBack)
{
    for (const auto inputs : { 0, 2 })
    {
        SCOPED_TRACE (inputs);
        startHolder (inputs);
        ASSERT_EQ (holder->hasPotentialFeedbackLoop(), inputs > 0);

        {
            // The panel watches the holder's device manager, so it goes first.
            const auto panel = standalone::makeEditorSettingsPanel (*holder);
            const auto row = panel->getDeviceSelector().getItemHeight();
            EXPECT_EQ (panel->getWidth(), 500);
            EXPECT_EQ (panel->getHeight(), inputs > 0 ? 550 + row + row / 2 : 550);
        }

        stopHolder();
    }
}
