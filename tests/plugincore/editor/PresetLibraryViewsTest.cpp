// The preset strip in the header, the preset browser page and the save
// dialog as the editor base holds them.

#include "ShellEditorFixture.h"

#include "support/MouseEvents.h"

using namespace editortest;

using PresetLibraryViews = ShellEditorFixture;

TEST_F (PresetLibraryViews, TheHeaderStripShowsTheProcessorsCurrentPreset)
{
    // The strip's store is the processor itself, seen as a KRPresetHandler, so the strip shows
    // what the processor selects.
    EXPECT_EQ (&editor->header.presetStrip.store, static_cast<KRPresetHandler*> (processor.get()));

    processor->selectPreset (-1.0f, "HN - Quillon", {});
    // The strip follows the processor through the message loop, so the label is read only after
    // pending messages are delivered.
    deliverAll();
    EXPECT_EQ (editor->header.presetStrip.nameLabel.getText(), "HN - Quillon");

    // Next moves away from the selected preset. The label must then match the processor's new
    // name, not the one set above.
    editor->header.presetStrip.nextButton.triggerClick();
    deliverAll();
    EXPECT_EQ (editor->header.presetStrip.nameLabel.getText(), processor->getPresetName());
    EXPECT_NE (processor->getPresetName(), "HN - Quillon");
}

TEST_F (PresetLibraryViews, ShowingTheBrowserBringsItToTheCurrentPresetAndHidingItSwitchesTheStripOff)
{
    processor->selectPreset (-1.0f, "HN - Quillon", {});
    deliverAll();
    auto& strip = editor->header.presetStrip;
    // Both toggles are forced on without notification, so only hiding the browser can switch them
    // off.
    strip.browseButton->setToggleState (true, juce::dontSendNotification);
    strip.saveButton->setToggleState (true, juce::dontSendNotification);

    editor->showPresetBrowser (true);
    EXPECT_TRUE (editor->presetBrowser.isVisible());
    auto& table = *editor->presetBrowser.presetTable;
    // Column 2 holds the preset name. The selected row shows that opening the browser selected the
    // current preset.
    EXPECT_EQ (table.getAttributeNameForColumnId (table.table.getSelectedRow(), 2), "HN - Quillon");
    EXPECT_EQ (editor->presetBrowser.detailsColumn.panel.shownPreset.name, "HN - Quillon");

    editor->showPresetBrowser (false);
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (strip.browseButton->getToggleState());
    EXPECT_FALSE (strip.saveButton->getToggleState());
}

TEST_F (PresetLibraryViews, TheSaveDialogOpensFilledFromTheCurrentPresetAndItsCloseSwitchesTheStripOff)
{
    // The save dialog opens in a window of its own, which needs a display, so without one the test
    // is skipped.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    processor->selectPreset (-1.0f, "HN - Quillon", {});
    deliverAll();
    const auto current = processor->getPresetFromAllPresets ("HN - Quillon", {});
    editor->header.presetStrip.saveButton->setToggleState (true, juce::dontSendNotification);

    editor->showSavePresetDailog();
    auto& form = editor->saveComponent;
    EXPECT_EQ (form.nameField->getText(), "HN - Quillon");
    EXPECT_EQ (form.designerField->getText(), current.designer);
    EXPECT_EQ (form.typePicker->getText(), current.types);
    EXPECT_EQ (form.bankPicker.bankList->getText(), "User") << "a factory preset is saved into the first bank";
    ASSERT_NE (editor->saveDialogWindow.getComponent(), nullptr);
    EXPECT_EQ (editor->saveDialogWindow->getContentComponent(), &form);

    form.cancelButton->triggerClick();
    // The window closes asynchronously, so the message loop is pumped until its handle reports
    // null.
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialogWindow.getComponent() == nullptr; }));
    EXPECT_FALSE (editor->header.presetStrip.saveButton->getToggleState());
    // The form is an editor member, so closing the window detaches it without destroying it.
    EXPECT_EQ (form.getParentComponent(), nullptr);
}

TEST_F (PresetLibraryViews, TheBrowseToggleShowsTheBrowserOpenAfterSaveAsFromItAndOnePressClosesIt)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "no display";

    // The strip and the details panel reach the editor through the store:
    // the editor is the processor's own.
    editor.reset();
    processor->makeEditor = [this] (AnalogPluginProcessor& p) { return std::make_unique<TestEditor> (p, makePanel()); };
    // The cast yields null if the processor made its editor some other way than through
    // makeEditor.
    editor.reset (dynamic_cast<TestEditor*> (processor->createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);
    // As a host does: the processor lets go of its editor before it is deleted.
    const juce::ScopeGuard deleteAsAHostDoes { [this] {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    } };

    // Sends a real down and up at the centre rather than triggerClick, so each button's own mouse
    // handling and toggle logic run.
    const auto press = [] (juce::Component& c) {
        const auto at = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (testsupport::mouseEventAt (c, at));
        c.mouseUp (testsupport::mouseEventAt (c, at, {}));
        deliverAll();
    };
    auto& browse = *editor->header.presetStrip.browseButton;

    press (browse);
    ASSERT_TRUE (editor->presetBrowser.isVisible());
    ASSERT_TRUE (browse.getToggleState());

    // Save As is pressed from the browser's details panel while the browser is still showing.
    press (*editor->presetBrowser.detailsColumn.panel.saveAsButton);
    ASSERT_NE (editor->saveDialogWindow.getComponent(), nullptr);
    press (*editor->saveComponent.cancelButton);
    ASSERT_TRUE (pumpUntil ([this] { return editor->saveDialogWindow.getComponent() == nullptr; }));

    EXPECT_TRUE (editor->presetBrowser.isVisible()) << "the browser stays open after the dialog";
    EXPECT_TRUE (browse.getToggleState()) << "and the browse toggle says so";
    EXPECT_FALSE (editor->header.presetStrip.saveButton->getToggleState());

    press (browse);
    EXPECT_FALSE (editor->presetBrowser.isVisible()) << "one press closes it";
    EXPECT_FALSE (browse.getToggleState());
}
