// The synth's editor window headless: what the processor makes, its size and
// limits, its layout in the GUI states, the sound-off cover, the splash once
// per processor, and closing and reopening.

#include "DisplayTestSupport.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/GuiMessages.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/GuiFactory.h"
#include "synth_editor/EditorSizeRule.h"
#include "synth_editor/KRSplashScreen.h"
#include "synth_editor/PluginEditor.h"
#include "synth_editor/VelmoraMainComponent.h"

#include <gtest/gtest.h>

using namespace displaytest;

namespace
{
namespace states = KRBaseGuiStates;

// Gives each test a fresh processor, made by the product factory with this synth's editor, and a
// resources folder with the skin. Members are built in order, so the resources exist before the
// processor and are destroyed after it.
struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        // Its start's default preset would load at the first pass of the
        // message loop; these tests keep the initial sound.
        processor.pendingDefaultPresetName = {};
        processor.splashPending = false;
    }

    ~EditorFixture() override
    {
        // Any editor a test left open is closed and pending messages are delivered, so no
        // asynchronous callback runs after the processor is gone.
        closeEditor();
        deliverPending();
    }

    VelmoraAudioProcessorEditor& openEditor()
    {
        // The fixture owns the editor as a host would; the cast yields null for any other editor
        // type.
        editor.reset (dynamic_cast<VelmoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        return *editor;
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        // The processor hears of the deletion before the editor goes, so getActiveEditor no longer
        // returns it.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    // The screens of the machine running the test, so expectations follow the rule rather than
    // fixed sizes.
    EditorSizeRule::Screens screens() const { return EditorSizeRule::currentScreens(); }

    ResourcesFixture resources;
    std::unique_ptr<AnalogPluginProcessor> owner = createAnalogPluginProcessor ([] (AnalogPluginProcessor& p) {
        return std::make_unique<VelmoraAudioProcessorEditor> (p);
    });
    // Shorthand only; owner keeps the processor alive for the fixture's lifetime.
    AnalogPluginProcessor& processor = *owner;
    std::unique_ptr<VelmoraAudioProcessorEditor> editor;
};
} // namespace

TEST_F (EditorFixture, TheProcessorMakesTheSynthsEditorAroundItsMainPanel)
{
    auto& e = openEditor();
    ASSERT_NE (dynamic_cast<VelmoraMainComponent*> (e.mainComponent.get()), nullptr);
    EXPECT_EQ (e.getMainViewComp(), &e.mainView);
    EXPECT_EQ (e.mainView.viewedComponent, e.mainComponent.get());
    EXPECT_EQ (e.statusBar.versionLabel.getText(), "V 1.0.1+128");
    EXPECT_TRUE (e.isResizable());
    EXPECT_NE (e.getConstrainer(), nullptr);
}

TEST_F (EditorFixture, OpensAtTheRuleSizeThenAtTheKeptSizeAndKeepsEveryLaterSize)
{
    // Computed from the rule with no kept size, since the right opening size depends on the
    // machine's screens.
    const auto expected = EditorSizeRule::openingSize (0.0f, 0.0f, screens(), 2880, 1100);
    auto& first = openEditor();
    EXPECT_EQ (first.getWidth(), expected.x);
    EXPECT_EQ (first.getHeight(), expected.y);
    EXPECT_EQ (processor.editorWidth.load(), 0.0f) << "building the editor keeps no size";

    first.setSize (1300, 700);
    EXPECT_EQ (processor.editorWidth.load(), 1300.0f);
    EXPECT_EQ (processor.editorHeight.load(), 700.0f);
    closeEditor();

    // A new editor on the same processor opens at the 1300 x 700 kept from the first one.
    auto& second = openEditor();
    EXPECT_EQ (second.getBounds().getWidth(), 1300);
    EXPECT_EQ (second.getBounds().getHeight(), 700);

    // The kept size travels in the plug-in state.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    // The size lives as attributes of the enginewrapperstate child of the saved XML.
    const auto* tree = xml->getChildByName ("enginewrapperstate");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getDoubleAttribute ("windowWidth"), 1300.0);
    EXPECT_EQ (tree->getDoubleAttribute ("windowHeight"), 700.0);
}

TEST_F (EditorFixture, CannotBeMadeSmallerThan900By520NorLargerThanItsLimits)
{
    auto& e = openEditor();
    // The maxima come from the rule applied to this machine's screens, with the editor's own width
    // and panel limits.
    const auto limits = EditorSizeRule::limits (screens(), e.maxEditorWidth, e.maxPanelHeight);
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 900);
    EXPECT_EQ (constrainer->getMinimumHeight(), 520);
    EXPECT_EQ (constrainer->getMaximumWidth(), limits.maxWidth);
    EXPECT_EQ (constrainer->getMaximumHeight(), limits.maxHeight);

    // setBoundsConstrained passes through the constrainer, so undersized and oversized requests
    // end at the minimum and at the limits.
    e.setBoundsConstrained ({ 0, 0, 300, 200 });
    EXPECT_EQ (e.getWidth(), 900);
    EXPECT_EQ (e.getHeight(), 520);
    e.setBoundsConstrained ({ 0, 0, 9000, 9000 });
    EXPECT_EQ (e.getWidth(), limits.maxWidth);
    EXPECT_EQ (e.getHeight(), limits.maxHeight);
}

TEST_F (EditorFixture, GuiStateMessagesOpenTheirPanelAndArmMidiLearnOnlyForMidiMapping)
{
    auto& e = openEditor();
    e.setSize (1500, 800);
    // Height of an open mapping or MIDI panel in an 800-pixel editor; every open-panel row below
    // expects this value.
    const auto panel = (int) VelmoraAudioProcessorEditor::mappingPanelHeight (800); // 144

    struct Case
    {
        const char* message;
        juce::Identifier state;
        bool learnArmed;
        int mappingHeight, midiHeight;
    };

    // Rows run in order on one editor and build on each other. A message that is not a state
    // change, or names no state, leaves the previous MIDI-mapping state in place. The last row
    // shows an unknown name taken as the state, yet laid out like Default with learning disarmed.
    const Case table[] = {
        { "Gui_State_MidiMapping", states::MidiMapping, true, 0, panel },
        { "Gui_State_Default", states::Default, false, 0, 0 },
        { "Gui_State_MacroHeader", states::MacroHeader, false, panel, 0 },
        { "GUI_STATE_MacroMasterMapping", states::MacroMasterMapping, false, panel, 0 }, // the prefix in any case
        { "Gui_State_MacroMapping", states::MacroMapping, false, panel, 0 },
        { "Gui_State_MidiMapping", states::MidiMapping, true, 0, panel },
        { "Something else", states::MidiMapping, true, 0, panel },                  // ignored
        { "Gui_State_", states::MidiMapping, true, 0, panel },                      // names no state
        { "Gui_State_midimapping", juce::Identifier ("midimapping"), false, 0, 0 }, // no such state: as Default
    };

    for (const auto& c : table)
    {
        SCOPED_TRACE (c.message);
        e.actionListenerCallback (c.message);
        EXPECT_EQ (e.currentGuiState, c.state);
        EXPECT_EQ (processor.midiMap.learnArmed.load(), c.learnArmed);
        // The header keeps 40 pixels at the top in every state; the panels stack below it, with
        // height 0 when closed.
        EXPECT_EQ (e.header.getBounds(), juce::Rectangle<int> (0, 0, 1500, 40));
        EXPECT_EQ (e.mappingPanel.getBounds(), juce::Rectangle<int> (0, 40, 1500, c.mappingHeight));
        EXPECT_EQ (e.midiPanel.getBounds(), juce::Rectangle<int> (0, 40 + c.mappingHeight, 1500, c.midiHeight));

        // The view starts half-way down an open panel and shows 90 % of the height.
        const auto open = c.mappingHeight + c.midiHeight;
        // With a 144-pixel panel the view starts at 40 + 72 = 112 and is 720 high, 90 % of 800.
        EXPECT_EQ (e.mainView.getY(), open > 0 ? (int) (40 + 0.5 * open) : 0);
        EXPECT_EQ (e.mainView.viewport.getHeight(), open > 0 ? 720 : 800);
        EXPECT_EQ (e.mainComponent->getBounds().getWidth(), 1500);
        // The status bar keeps the bottom 35 pixels, 765 to 800, in every state.
        EXPECT_EQ (e.statusBar.getBounds(), juce::Rectangle<int> (0, 765, 1500, 35));
    }

    // After the last row leaves MIDI mapping, the main panel is out of mapping mode too.
    EXPECT_TRUE (e.mainComponent->midiMappingMode == false);
}

TEST_F (EditorFixture, SwitchingTheSoundOffDimsThePanelBelowTheHeaderAtOnce)
{
    auto& e = openEditor();
    e.setSize (1400, 700);
    // The toggle is on while the sound plays, so the first click switches the sound off.
    ASSERT_TRUE (e.header.soundOffToggle.getToggleState()) << "the sound plays";
    EXPECT_EQ (e.soundOffOverlay.getBounds(), juce::Rectangle<int> (-1400, 0, 1400, 700)) << "out of view";

    e.header.soundOffToggle.triggerClick();
    // The click's effect arrives through pending messages, so they are delivered before checking.
    deliverPending();
    EXPECT_TRUE (processor.soundOff.load());
    // When shown, the cover spans the editor's full width, starting below the 40-pixel header;
    // 0x80000000 is black at half alpha.
    EXPECT_EQ (e.soundOffOverlay.getBounds(), juce::Rectangle<int> (0, 40, 1400, 700));
    EXPECT_EQ (e.soundOffOverlay.findColour (juce::Label::backgroundColourId), juce::Colour (0x80000000));

    e.header.soundOffToggle.triggerClick();
    deliverPending();
    EXPECT_FALSE (processor.soundOff.load());
    // Switching back parks the cover one editor width to the left, out of view.
    EXPECT_EQ (e.soundOffOverlay.getBounds(), juce::Rectangle<int> (-1400, 0, 1400, 700));
}

TEST_F (EditorFixture, TheSplashShowsOnceInAProcessorsLife)
{
    // The splash needs a real display; without one the test is skipped rather than failed.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // Waits up to 3000 ms for any splash an earlier test opened to close, so the count starts at
    // zero.
    pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 3000);
    processor.splashPending = true;

    openEditor();
    EXPECT_EQ (KRSplashScreen::countOpen(), 1);
    // Showing the splash clears the flag, which is why the second editor below shows none.
    EXPECT_FALSE (processor.splashPending);
    closeEditor();

    openEditor();
    EXPECT_EQ (KRSplashScreen::countOpen(), 1) << "the second editor shows none";
    closeEditor();

    // The splash closes on its own; the test waits for that so none is left open for later tests.
    EXPECT_TRUE (pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 3000));
}

TEST_F (EditorFixture, AnEditorOpenedAgainAtItsSizeResamplesNoPicture)
{
    const auto openPaintAndClose = [this] {
        auto& e = openEditor();
        const auto& panel = dynamic_cast<VelmoraMainComponent&> (*e.mainComponent);
        // Painting before loading ends would measure a half-loaded panel; the wait lasts up to 30
        // s.
        ASSERT_TRUE (pumpUntil ([&panel] { return ! panel.isStillLoading(); }, 30000));
        juce::Image shown (juce::Image::RGB, e.getWidth(), e.getHeight(), false);
        juce::Graphics g (shown);
        // Painting the whole editor into an image draws every picture, and so resamples where
        // needed, without a window.
        e.paintEntireComponent (g, true);
        deliverPending();
        closeEditor();
    };

    // The first editor of a processor may still load pictures on threads.
    openPaintAndClose();
    openPaintAndClose();
    // The resampled pictures live in the processor's GUI factory, so they outlive each editor.
    const auto& shared = processor.guiFactory->rescaledPictures;
    const auto made = shared.resampledCount();
    // The second round must have resampled something, or the final comparison would prove nothing.
    ASSERT_GT (made, 0u);

    openPaintAndClose();
    // The third editor opens at the same size, so every picture it needs is already resampled.
    EXPECT_EQ (shared.resampledCount(), made);
}

TEST_F (EditorFixture, ClosingAndReopeningLeavesNothingBehind)
{
    // Three rounds show that each close undoes what the matching open made, not only the first
    // one.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        auto& e = openEditor();
        auto& panel = dynamic_cast<VelmoraMainComponent&> (*e.mainComponent);
        // The mapping manager exists only while an editor is open, as the check after closing
        // shows.
        ASSERT_NE (ExtendedCompMappingManager::getInstanceIfExists(), nullptr);
        const auto overlays = ExtendedCompMappingManager::getInstance().overlayList.size();
        EXPECT_GT (overlays, 0);

        // Overlays left from an earlier round would not be children of this round's panel.
        for (auto* overlay : ExtendedCompMappingManager::getInstance().overlayList)
            EXPECT_TRUE (panel.isParentOf (overlay)) << "only this editor's overlays";

        // The editor is closed while in MIDI-mapping state, with learning armed.
        e.actionListenerCallback ("Gui_State_MidiMapping");
        deliverPending();
        closeEditor();

        EXPECT_EQ (ExtendedCompMappingManager::getInstanceIfExists(), nullptr);
        EXPECT_EQ (processor.getActiveEditor(), nullptr);

        // Signals after the editor went reach nobody.
        processor.presetChangedValue = ! (bool) processor.presetChangedValue.getValue();
        processor.midiActivityValue = ! (bool) processor.midiActivityValue.getValue();
        deliverPending();
    }
}
