// Pictures of the editor with each mapping panel open, kept as build
// artefacts for a person to look at (and probed a little here).

#include "PanelTestSupport.h"

#include "plugincore/editor/MacroListComp.h"
#include "plugincore/editor/MidiListComp.h"

using namespace editortest;
namespace states = KRBaseGuiStates;

namespace
{
struct PanelScreenshots : ShellEditorFixture
{
    void SetUp() override
    {
        ShellEditorFixture::SetUp();

        // Without a processor there is no editor to size or wait for.
        if (processor == nullptr)
            return;

        editor->setSize (1400, 760);
        // Setup fails if the panel is still loading when the wait ends, so no picture is taken of
        // a half-built panel.
        ASSERT_TRUE (pumpUntil ([this] { return ! panel().isStillLoading(); }, 60000));
    }

    juce::Image save (const juce::String& name)
    {
        // Lays out again and delivers pending messages first, so the latest toggle and state
        // changes appear in the snapshot.
        editor->resized();
        deliverAll();
        auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto folder = juce::File (VELMORA_TEST_ARTEFACTS_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        // FileOutputStream appends to an existing file, so the old picture is deleted first.
        // Otherwise stale bytes would trail a new image.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
        // The bracketed prefix lines the path up with gtest's own output.
        std::cout << "[          ] screenshot " << file.getFullPathName() << "\n";
        return picture;
    }
};
} // namespace

TEST_F (PanelScreenshots, MidiLearnPanelOpen)
{
    auto& map = processor->midiMap;
    // One of the three entries is armed but not learned (-1, -1), and it still counts as a row.
    map.midiAssignments = { { 1, 74, "Filter1 Frequency" }, { 2, 21, "Master Volume" }, { -1, -1, "Filter1 Resonance" } };
    map.rewriteTrees();
    processor->parameterMap.setMidiRange (processor->parameterMap.indexOf ("Filter1 Frequency"), 200.0f, 8000.0f);

    editor->header.midiLearnToggle.triggerClick();
    deliverAll();
    ASSERT_EQ (editor->currentGuiState, states::MidiMapping);

    const auto picture = save ("editor-midi-learn-panel.png");
    EXPECT_EQ (editor->midiPanel.listModel.getNumRows(), 3);

    // The panel's dark body is drawn where the list is.
    const auto body = editor->midiPanel.outerPanel.getCentre().toInt() + editor->midiPanel.getPosition();
    EXPECT_NE (picture.getPixelAt (body.x, body.y), juce::Colours::transparentBlack);
}

TEST_F (PanelScreenshots, MacroMappingPanelOpen)
{
    auto& macros = processor->macroMap;
    macros.setMacroGroup ("Filter1 Frequency", {}, false, macros.macroGroups[0]);
    macros.setMacroGroup ("Master Volume", {}, false, macros.macroGroups[0]);
    auto* record = processor->parameterMap.findRange ("Filter1 Frequency");
    record->macroMin = 0.25f;
    record->macroMax = 0.75f;

    auto& macroPanel = editor->mappingPanel.macroComponent;
    editor->header.macroToggle.triggerClick();
    // The macro panel's list is shown first, and each click takes effect only after deliverAll,
    // before the first map button can be pressed.
    macroPanel.showToggle.triggerClick();
    deliverAll();
    macroPanel.mapButtons[0]->triggerClick();
    deliverAll();
    ASSERT_EQ (editor->currentGuiState, states::MacroMapping);

    save ("editor-macro-mapping-panel.png");
    EXPECT_EQ (editor->mappingPanel.listModel.getNumRows(), 2);
    EXPECT_EQ (macroPanel.dialLabels[0]->getText(), "Brightness");
}
