// The browser page, the save dialog and the strip's menu on screen, with the
// skin's own pictures and the real factory library: screenshots are kept as
// build artefacts for a person to look at. Built into browser_window_tests
// (an X server of its own); skips without a display.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/KRPresetHeaderComp.h"
#include "preset_handling/browser/OptionStrings.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"
#include "rui_components/KeysRule.h"
#include "support/ActiveWindow.h"
#include "support/PeerInput.h"
#include "support/ScopedUndeletable.h"
#include "support/ScopedUnreadable.h"
#include "support/StagedResources.h"

using namespace browsertest;

namespace
{
/** Keeps `picture` as the build artefact `name`.png. */
void keepArtefact (const juce::Image& picture, const juce::String& name)
{
    const auto folder = juce::File (VELMORA_TEST_ARTEFACTS_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // FileOutputStream appends to a file that already exists, so the old picture is deleted first;
    // otherwise a re-run would leave the new PNG written after the old bytes.
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    // Printed in the same bracketed form as the test runner's own lines, so the artefact's path
    // shows among the output of the test that made it.
    std::cout << "[          ] screenshot " << file.getFullPathName() << "\n";
}

/** The save dialog in a window of its own, as the editor shows it (keeping
    the rule for the keys). `closedWith` is what the window closed with, -1
    while it is open. */
struct SaveDialogWindow
{
    // The dialog is a caller's object, so the window holds it without owning it. The caller must
    // size it before this runs, because the window takes its size from the content.
    explicit SaveDialogWindow (SaveComponent& dialog)
    {
        juce::DialogWindow::LaunchOptions options;
        // Non-owned: closing the window must not delete the test's SaveComponent, which is
        // destroyed when the caller's scope ends.
        options.content.setNonOwned (&dialog);
        options.dialogTitle = "Save New Preset";
        options.dialogBackgroundColour = juce::Colour (0xff484848);
        options.useNativeTitleBar = false;
        options.resizable = false;
        // launchAsync returns at once with the window already built, so `window` can be styled and
        // checked before the message loop runs.
        window = options.launchAsync();
        // Applies KeysRule::keepOver to the new window, as the editor does for its save dialog.
        KeysRule::keepOver (*window);
        // The callback captures a copy of the shared pointer, not `this`, so it can write the
        // window's result even after this struct has gone. Tests read 1 as "closed as saved", and
        // close it themselves with exitModalState (0).
        juce::ModalComponentManager::getInstance()->attachCallback (window, juce::ModalCallbackFunction::create ([result = closed] (int r) { *result = r; }));
    }

    // Returns -1 until the modal callback has run, then the value the window closed with.
    int closedWith() const { return *closed; }

    std::shared_ptr<int> closed = std::make_shared<int> (-1); ///< outlives this if the window closes later
    // Not owned here; the dialog window's own code decides when it is deleted.
    juce::DialogWindow* window = nullptr;
};

struct BrowserOnScreen : ::testing::Test
{
    // The steps run in a fixed order: the display check, a fresh scratch library, the staged skin
    // and factory files, three user presets, and only then the processor, which reads the library
    // it finds when it is created. Tests that need a fresh library call TearDown and SetUp again
    // themselves.
    void SetUp() override
    {
        if (! BrowserTest::hasDisplay())
            GTEST_SKIP() << "needs a display";

        ScratchLibrary::reset();
        staged = std::make_unique<testsupport::StagedResources> (juce::File (VELMORA_TEST_RESOURCES_DIR));
        // `available` is false when the build staged no resources; the test is then skipped
        // instead of drawing without the skin.
        if (! staged->available)
            GTEST_SKIP() << "the build staged no resources";

        const auto user = ScratchLibrary::userPresets();
        // Two presets go into the bank "User" and one into "Live Set": three user presets in all,
        // the count the preset menu test expects.
        ScratchLibrary::writePreset (user.getChildFile ("User/Night Drive.Velmora"), "Pad", "Synthwave|", "Warm|", "Analogue|");
        ScratchLibrary::writePreset (user.getChildFile ("User/Glass Keys.Velmora"), "Keys", "Pop|", "Bright|");
        ScratchLibrary::writePreset (user.getChildFile ("Live Set/Sub Pressure.Velmora"), "Bass", "Dubstep|", "Dark|Huge|");

        processor = createAnalogPluginProcessor();
        // The start's default preset loads at the first pass of the message loop.
        pumpUntil ([this] { return ! processor->pendingDefaultPresetActive; });
        // Each load's guard ends on its own: let the default's end before the
        // next load, so that a test that waits for the guard waits for that load's.
        pumpUntil ([this] { return ! processor->presetLoading; });
        // Night Drive becomes the current preset, so the details column shows it and the save
        // dialogs below are filled from it.
        processor->selectPreset (-1.0f, "Night Drive", "User");
    }

    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the fixture's windows first, then the
        // processor, then the staged resources.
        windows.clear();
        processor.reset();
        staged.reset();
    }

    /** `content` in a window of its own at `area`, shown. */
    juce::Component& show (juce::Component& content, juce::Rectangle<int> area)
    {
        // The fixture owns only the bare window. The content stays the caller's and is added as a
        // child, so a test's local component can be shown without being handed over.
        auto* window = windows.add (new juce::Component());
        window->setBounds (area);
        window->addAndMakeVisible (content);
        // The content fills the whole window, so a snapshot of the content and one of the window
        // cover the same area.
        content.setBounds (window->getLocalBounds());
        BrowserTest::putOnScreen (*window);
        // Returned so a test can picture the whole window, not only the content.
        return *window;
    }

    std::unique_ptr<testsupport::StagedResources> staged;
    std::unique_ptr<AnalogPluginProcessor> processor;
    juce::OwnedArray<juce::Component> windows;
};
}

TEST_F (BrowserOnScreen, TheBrowserPageListsTheLibraryAndShowsTheDetails)
{
    // Each test builds its own page on the fixture's processor and removes it when the test's
    // scope ends, before TearDown clears the windows.
    PresetBrowser page ("PRESETS BROWSER", *processor);
    show (page, { 0, 0, 1200, 620 });
    // Sorts on column 2, the same column the tests press rows on, before the first picture is
    // taken.
    page.presetTable->sortOrderChanged (2, true);
    page.updateUIAfterLoad();
    // deliverPending runs the queued messages, such as the repaints and the page's async updates,
    // before anything is read; the test stops here if it reports failure.
    ASSERT_TRUE (testsupport::deliverPending());

    // More than 40 rows can only come from the staged factory library added to the three user
    // presets.
    EXPECT_GT (page.presetTable->getNumRows(), 40) << "the factory library and the user presets";
    EXPECT_EQ (page.detailsColumn.panel.nameLabel->getText(), "Night Drive");
    // Night Drive is a user preset, so its details offer deletion.
    EXPECT_TRUE (page.detailsColumn.panel.deleteButton->isVisible());
    keepArtefact (page.createComponentSnapshot (page.getLocalBounds()), "browser-page");

    // Types, with a filter option chosen.
    page.typeButton->triggerClick();
    ASSERT_TRUE (testsupport::deliverPending());
    // The first option of the first type pane: choosing any filter option is enough to bring up
    // the "show results" button.
    page.typesList.types.typePanes[0]->items[0]->triggerClick();
    // The button appears on a later message, hence the pumping; the next line repeats the check so
    // it also counts as an expectation.
    ASSERT_TRUE (pumpUntil ([&page] { return page.showResultsButton->isVisible(); }));
    EXPECT_TRUE (page.showResultsButton->isVisible());
    keepArtefact (page.createComponentSnapshot (page.getLocalBounds()), "browser-page-types");

    // Typing shows suggestions; a click on one keeps the drop-down.
    page.searchBox.grabKeyboardFocus();
    // The `true` sends the change notification, so the box's listener runs as it does for typed
    // text and opens the suggestions.
    page.searchBox.setText ("ba", true);
    ASSERT_TRUE (pumpUntil ([&page] { return page.searchDropDown.isVisible(); }));
    EXPECT_GT (page.searchDropDown.menu.typePane().getWidth(), 100) << "the suggestions have room";
    auto& suggestion = *page.searchDropDown.menu.typePane().items[0];
    // The press goes through the window's peer, as a real pointer would, so focus moves as it
    // would on screen; triggerClick would skip that.
    testsupport::PeerInput::press (suggestion, suggestion.getLocalBounds().getCentre());
    ASSERT_TRUE (testsupport::deliverPending());
    // The drop-down closes by shrinking to height 0, so its height is checked rather than its
    // visibility.
    EXPECT_GT (page.searchDropDown.getHeight(), 0) << "a press on a suggestion keeps the drop-down";
    EXPECT_TRUE (page.searchBox.hasKeyboardFocus (false)) << "and the box its keys";
    keepArtefact (page.createComponentSnapshot (page.getLocalBounds()), "browser-page-search");

    // A press elsewhere on the page (the side panel's list), which takes no
    // keys from the box, closes the drop-down as the keys leaving the box do.
    testsupport::PeerInput::press (*page.leftPanel.exploreButton, page.leftPanel.exploreButton->getLocalBounds().getCentre());
    // Pumped because the drop-down shrinks over later messages, not at the press.
    EXPECT_TRUE (pumpUntil ([&page] { return page.searchDropDown.getHeight() == 0; })) << "a press elsewhere: the drop-down shrinks away";
    EXPECT_TRUE (page.searchBox.hasKeyboardFocus (false)) << "the box keeps the keys";

    // A single letter is enough to bring back suggestions, unlike the two letters used before.
    page.searchBox.setText ("b", true);
    ASSERT_TRUE (pumpUntil ([&page] { return page.searchDropDown.getHeight() > 0; })) << "typing shows it again";
    // Taking the keys from the box is the other way the drop-down closes, besides a press
    // elsewhere on the page.
    page.searchBox.giveAwayKeyboardFocus();
    EXPECT_TRUE (pumpUntil ([&page] { return page.searchDropDown.getHeight() == 0; })) << "the keys left: the drop-down shrinks away";
}

TEST_F (BrowserOnScreen, APressOnTheRowOfADamagedPresetNamesNoneSaysWhyAndItsRowCanBeDeletedIfItIsAFile)
{
    // Each case damages the same preset, Sub Pressure in "Live Set", in a different way before the
    // page is built.
    enum Damage
    {
        cut,
        unreadable,
        folder
    };

    const struct
    {
        const char* what;
        Damage damage;
        const char* why;
    } cases[] = {
        { "damaged", cut, "is damaged or is not a preset" },
        { "unreadable", unreadable, "could not be read: permission denied" },
        { "folder", folder, "is a folder, not a preset file" },
    };

    // Each case rebuilds the fixture, so it starts from the intact library and a new processor;
    // the first case therefore runs SetUp twice, once from the test framework and once here.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TearDown();
        SetUp();

        const auto file = ScratchLibrary::userPresets().getChildFile ("Live Set/Sub Pressure.Velmora");
        // Held until just after the Save attempts below, then released so the file's content can
        // be read and compared.
        std::unique_ptr<testsupport::ScopedUnreadable> locked;
        juce::String kept; // what the file holds, damaged or not

        if (c.damage == unreadable)
        {
            // Read before the file is locked, because it cannot be read afterwards.
            kept = file.loadFileAsString();
            locked = std::make_unique<testsupport::ScopedUnreadable> (file);
            // `active` is false when the file system still lets the file be read; that case is
            // then skipped and the loop goes on to the next one.
            if (! locked->active)
            {
                std::cout << "[  SKIPPED ] this file system lets every file be read\n";
                continue;
            }
        }
        else if (c.damage == folder)
        {
            // The file became a folder (an archive tool unpacked into its place, say).
            ASSERT_TRUE (file.deleteFile() && file.getChildFile ("Samples/kick.wav").create());
        }
        else
        {
            // A copy that stopped half-way.
            const auto whole = file.loadFileAsString();
            // Keeps only the first half of the characters, e.g. 2,000 of 4,000, so the file is cut
            // off partway through.
            ASSERT_TRUE (file.replaceWithText (whole.substring (0, whole.length() / 2)));
            // What the cut file now holds, to show later that Save left it alone.
            kept = file.loadFileAsString();
        }

        // The player's edits of Night Drive, made once its load has ended (the
        // end of a load's guard counts what came before as the load's own).
        ASSERT_TRUE (pumpUntil ([this] { return ! processor->presetLoading; }));
        // The sound counts as edited; the strip's " *" below and the unchanged volume both rest on
        // this.
        processor->presetModified = true;
        // Saved so the test can show that the failed load left the parameters as they were.
        const auto volume = processor->getFloatValue ("Master Volume");
        PresetBrowser page ("PRESETS BROWSER", *processor);
        KRPresetHeaderComp strip (*processor);
        // The page sits under the strip, which takes the top 30 pixels of the screen.
        auto& window = show (page, { 0, 40, 1200, 620 });
        show (strip, { 0, 0, 480, 30 });

        auto& table = page.presetTable->table;
        // Gives the row of a user preset, or a negative number when the table has none; the
        // deletion checks rely on that.
        const int row = page.presetTable->getUserPresetIDByName ("Sub Pressure", "Live Set");
        ASSERT_GE (row, 0);
        // Scrolled first, because the press lands at the cell's position on screen.
        table.scrollToEnsureRowIsOnscreen (row);
        // Column 2 of the row, pressed through the peer, as the player's click would arrive.
        testsupport::PeerInput::press (table, table.getCellPosition (2, row, true).getCentre());

        auto& alerts = page.libraryAlerts;
        // Any open dialog is not enough: its content must be the page's own library alert.
        ASSERT_TRUE (pumpUntil ([&alerts] { return BrowserTest::openDialog() != nullptr && BrowserTest::openDialog()->getContentComponent() == alerts.alert.get(); }))
            << "no message";
        auto& dialog = *BrowserTest::openDialog();
        EXPECT_EQ (dialog.getName(), "Load Preset");
        EXPECT_EQ (alerts.alert->messageLabel->getText(),
                   "The preset \"Sub Pressure\" in the bank \"Live Set\" could not be loaded: its file \"Sub Pressure.Velmora\" "
                       + juce::String (c.why) + ". The sound was left as it is, and nothing will be saved into that file.");
        // Zero messages waiting means the failure was reported only once.
        EXPECT_EQ (alerts.getNumWaiting(), 0) << "told once";
        keepArtefact (dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 2.0f), juce::String (c.what) + "-preset-message");

        // No preset is named after the failed load: the previous name is dropped, not kept.
        EXPECT_EQ (processor->getPresetName(), "");
        // The strip hears of the load through the processor's change signal, a
        // message that may still wait behind the dialog's.
        EXPECT_TRUE (pumpUntil ([&strip] { return strip.nameLabel.getText() == " *"; }))
            << "no name; the sound still differs from what was saved: the strip reads \"" << strip.nameLabel.getText() << "\"";
        EXPECT_EQ (processor->getFloatValue ("Master Volume"), volume);
        // The pressed row is left unselected, since nothing was loaded.
        EXPECT_EQ (table.getNumSelectedRows(), 0);

        // The message is dismissed before the details are checked; they are read once it has
        // closed.
        alerts.alert->okButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return BrowserTest::openDialog() == nullptr; }));

        // The details column says which preset and why, and offers to delete
        // it when it is a file.
        auto& details = page.detailsColumn.panel;
        EXPECT_TRUE (pumpUntil ([&details] { return details.nameLabel->getText() == "Sub Pressure"; }));
        EXPECT_EQ (details.designerLabel->getText(), "Could not be loaded");
        EXPECT_EQ (details.descriptionLabel->getText(), "Its file \"Sub Pressure.Velmora\" " + juce::String (c.why) + ".");
        EXPECT_FALSE (details.loadButton->isShowing());
        // A folder cannot be deleted from here, so only the two file cases offer deletion. This is
        // an assertion because the file cases go on to press the button.
        ASSERT_EQ (details.deleteButton->isShowing(), c.damage != folder);
        keepArtefact (window.createComponentSnapshot (window.getLocalBounds()), juce::String (c.what) + "-preset-page");
        keepArtefact (page.detailsColumn.createComponentSnapshot (page.detailsColumn.getLocalBounds(), true, 2.0f),
                      juce::String (c.what) + "-preset-details-2x");

        // Save is tried from both the strip's button and its menu choice, with no name current;
        // neither may write into the damaged entry.
        strip.saveButton->triggerClick();
        processor->performPresetMenuChoice (KRPresetHandler::saveItem, {});
        // Restores the file's permissions before its content is compared below.
        locked.reset();

        if (c.damage == folder)
        {
            // The folder's content is still there; this case ends here because there is nothing to
            // delete.
            EXPECT_TRUE (file.getChildFile ("Samples/kick.wav").existsAsFile()) << "Save wrote into the folder's place";
            continue;
        }

        EXPECT_EQ (file.loadFileAsString(), kept) << "Save wrote into the file it could not read";

        // "Delete Preset", with the question any user preset gets; "Yes".
        testsupport::PeerInput::press (*details.deleteButton, details.deleteButton->getLocalBounds().getCentre());
        // The question opens in the details panel's own dialog, and on a later message.
        ASSERT_TRUE (pumpUntil ([&details] { return details.dialog.getWindow() != nullptr && details.dialog.getWindow()->isShowing(); }))
            << "no question";
        auto& question = *details.dialog.getWindow();
        EXPECT_EQ (question.getName(), "Delete Preset");
        EXPECT_EQ (details.alert->messageLabel->getText(), "Are you sure you want to delete the preset?");
        // Lets the question paint before it is pictured.
        ASSERT_TRUE (testsupport::deliverPending());
        keepArtefact (question.createComponentSnapshot (question.getLocalBounds(), true, 2.0f), juce::String (c.what) + "-preset-delete-question");
        testsupport::PeerInput::press (*details.alert->yesButton, details.alert->yesButton->getLocalBounds().getCentre());

        // The file, the row, the details and the dialog are each waited for separately, since each
        // changes on its own message.
        EXPECT_TRUE (pumpUntil ([&file] { return ! file.exists(); })) << "the file is still there";
        EXPECT_TRUE (pumpUntil ([&page] { return page.presetTable->getUserPresetIDByName ("Sub Pressure", "Live Set") < 0; }))
            << "its row is still there";
        EXPECT_EQ (processor->getFloatValue ("Master Volume"), volume) << "the sound was left as it is";
        EXPECT_TRUE (pumpUntil ([&details] { return details.nameLabel->getText().isEmpty(); }));
        keepArtefact (window.createComponentSnapshot (window.getLocalBounds()), juce::String (c.what) + "-preset-deleted");
        ASSERT_TRUE (pumpUntil ([] { return BrowserTest::openDialog() == nullptr; }));
    }
}

TEST_F (BrowserOnScreen, TheSaveDialog)
{
    // The page is never shown; the dialog only needs it as its owner.
    PresetBrowser page ("PRESETS BROWSER", *processor);
    SaveComponent dialog (&page, *processor);
    dialog.fillFrom (processor->getPresetFromAllPresets ("Night Drive", "User"));

    dialog.setSize (1000, 640);
    const SaveDialogWindow shown (dialog);
    auto* window = shown.window;
    KRDialogWindowLookAndFeel look;
    window->setLookAndFeel (&look);
    window->setTitleBarHeight (32);
    // The window may show only on a later message, so the test waits for it.
    ASSERT_TRUE (pumpUntil ([window] { return window->isShowing(); }));
    ASSERT_TRUE (testsupport::deliverPending());

    EXPECT_EQ (dialog.getWidth(), 1000);
    keepArtefact (window->createComponentSnapshot (window->getLocalBounds()), "save-dialog");

    window->setLookAndFeel (nullptr);
    // Closes the window with 0, not the 1 of a save; the messages are delivered so it lets go of
    // the dialog before the stack object is destroyed.
    window->exitModalState (0);
    testsupport::deliverPending();
}

// The name, the new bank and the new option typed with the keys are what
// SAVE saves, though SAVE takes no keys from the field being typed into: a
// press ends a label's edit, and SAVE takes a typed bank or option as Return
// would. A typed entry that is refused ends the press with its reason:
// nothing is saved, neither there nor in the bank the list still shows. The
// store refuses a new option when the family's option file, not read at
// start, cannot be kept aside.
TEST_F (BrowserOnScreen, TheNameAndTheEntriesTypedAreWhatSaveSaves)
{
    // One row per attempt: the bank typed, the option typed and the pane it goes in, the Info
    // attribute where it must be saved, and the start of the expected refusal.
    const struct
    {
        const char* bank;   // empty: none typed, the list shows "User"
        const char* option; // empty: none typed
        SearchOptionHolderViewport SaveComponent::*pane;
        const char* attribute; // the "Info" attribute the pane's options are saved in
        const char* why;       // empty: saved there
    } rows[] = {
        { "Typed Bank", "", nullptr, "", "" },
        { "Pads/Leads", "", nullptr, "", "must not contain" },
        { ".hidden", "", nullptr, "", "must not start with" },
        { "", "Chillwave", &SaveComponent::genreHolder, "Genres", "" },
        { "Second Bank", "Gritty", &SaveComponent::characteristicHolder, "Characteristics", "" },
        { "", "Glitchy", &SaveComponent::styleHolder, "Styles", "The options could not be changed" },
    };

    const auto user = ScratchLibrary::userPresets();
    const auto styleFile = ScratchLibrary::applicationFolder().getChildFile ("Presets/UserStyles/presetStyles");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.bank) + " / " + row.option);
        const juce::String why (row.why), bank (row.bank), option (row.option);
        // Only the last row's reason starts this way; it is the row whose option the store
        // refuses.
        const bool optionRefused = why.startsWith ("The options");

        // The file is made only once, for the refusing row, and only when it is not there already.
        if (optionRefused && ! styleFile.existsAsFile())
        {
            // Too large to be read at start: the store keeps it aside before
            // the first change, and cannot while its folder is unchangeable.
            ASSERT_TRUE (styleFile.getParentDirectory().createDirectory());
            // "|Mine" followed by maxOptionFileBytes spaces is five characters over the limit, so
            // the store skips reading it.
            ASSERT_TRUE (styleFile.replaceWithText ("|Mine" + juce::String::repeatedString (" ", (int) KRPresetHandler::maxOptionFileBytes)));
            // Re-reads the library so the processor finds the oversized file, as it would at
            // startup.
            processor->initializePresetsInfo();
        }

        // A name of its own: no row finds what another saved.
        const auto typedName = "Typed " + juce::String ((int) (&row - rows));
        PresetBrowser page ("PRESETS BROWSER", *processor);
        // The start's word on the file it could not read, heard first.
        for (auto& alerts = page.libraryAlerts; testsupport::deliverPending() && alerts.dialog.getWindow() != nullptr;)
            alerts.alert->okButton->triggerClick();
        SaveComponent dialog (&page, *processor);
        dialog.fillFrom (processor->getPresetFromAllPresets ("Night Drive", "User"));
        dialog.setSize (1000, 640);
        const SaveDialogWindow shown (dialog);
        // Typed keys go to the active window, so the test stops if the dialog never becomes
        // active.
        ASSERT_TRUE (testsupport::activateWindow (*shown.window)) << "the dialog never became the active window";
        // Snapshots of the files and of all three user option lists, compared after a refusal to
        // show nothing changed.
        const auto before = ScratchLibrary::listing (user);
        const auto optionsBefore = processor->userGenres + processor->userStyles + processor->userCharacteristics;

        // Each press is followed by delivering the messages it queued, so focus and edits have
        // settled before the next step.
        const auto pressOn = [] (juce::Component& c) {
            testsupport::PeerInput::press (c, c.getLocalBounds().getCentre());
            testsupport::deliverPending();
        };

        pressOn (*dialog.nameField);
        ASSERT_TRUE (dialog.nameField->isBeingEdited());
        // Ctrl+A selects the whole name in the label's editor, so the typed name replaces it
        // instead of being added to it.
        testsupport::PeerInput::key (dialog, juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)); // all of it
        testsupport::PeerInput::type (dialog, typedName);

        if (bank.isNotEmpty())
        {
            // The add button opens the bank's entry field and gives it the keys; the text stays in
            // the field and is not committed, since SAVE must take it as Return would.
            pressOn (dialog.bankPicker.addButton);
            ASSERT_TRUE (dialog.bankPicker.entryField.hasKeyboardFocus (false));
            testsupport::PeerInput::type (dialog, bank);
            ASSERT_EQ (dialog.bankPicker.entryField.getText(), bank);
        }

        // The pane is reached through the row's member pointer; it is null for rows that type no
        // option.
        auto* pane = row.pane != nullptr ? &(dialog.*row.pane).pane : nullptr;

        if (pane != nullptr)
        {
            (dialog.*row.pane).viewport.setViewPosition (pane->addButton.getPosition());
            pressOn (pane->addButton);
            ASSERT_TRUE (pane->entryField.hasKeyboardFocus (false));
            testsupport::PeerInput::type (dialog, option);
            ASSERT_EQ (pane->entryField.getText(), option);
        }

        // Made unchangeable only now, after typing, so the store cannot set the oversized file
        // aside at the moment of the save.
        std::optional<testsupport::ScopedUndeletable> stuck;
        if (optionRefused)
        {
            // The folder that holds the option file is locked, not the file itself.
            stuck.emplace (styleFile.getParentDirectory());
            if (! stuck->active)
                GTEST_SKIP() << "the file system cannot make a folder unchangeable";
        }

        // Pressed through the peer, so the press itself ends the label's edit, the way the
        // player's press would.
        pressOn (*dialog.saveButton);

        // An empty reason means the save must succeed: the dialog closes with 1 and the file
        // appears in the typed bank, or in "User" when none was typed.
        if (why.isEmpty())
        {
            EXPECT_TRUE (pumpUntil ([&shown] { return shown.closedWith() == 1; })) << "the dialog did not close as saved";
            const auto saved = user.getChildFile ((bank.isEmpty() ? juce::String ("User") : bank) + "/" + typedName + ".Velmora");
            EXPECT_TRUE (saved.existsAsFile()) << ScratchLibrary::listing (user).joinIntoString ("\n");

            if (pane != nullptr)
            {
                const auto xml = juce::XmlDocument::parse (saved);
                const auto* info = xml != nullptr ? xml->getChildByName ("Info") : nullptr;
                ASSERT_NE (info, nullptr);
                // The attribute holds the options in the form optionstrings::split reads; the
                // typed one must be among them.
                EXPECT_TRUE (optionstrings::split (info->getStringAttribute (row.attribute)).contains (option))
                    << row.attribute << "=\"" << info->getStringAttribute (row.attribute) << "\"";
                EXPECT_TRUE (pane->options().contains (option)) << "not in the option list";
            }

            // A saved row needs no cleanup of messages; its dialog has already closed.
            continue;
        }

        if (optionRefused)
        {
            // The store tells the player through the page's messages.
            auto& alerts = page.libraryAlerts;
            // Each message that does not give the reason is dismissed, and the check repeats until
            // one does, so earlier messages from the store don't hide it.
            EXPECT_TRUE (pumpUntil ([&alerts, &why] {
                if (alerts.dialog.getWindow() == nullptr)
                    return false;
                if (alerts.alert->messageLabel->getText().contains (why))
                    return true;
                alerts.alert->okButton->triggerClick();
                return false;
            })) << "no reason given";
            if (auto* told = alerts.dialog.getWindow(); told != nullptr && testsupport::deliverPending())
                keepArtefact (told->createComponentSnapshot (told->getLocalBounds(), true, 2.0f), "save-typed-option-refused");
            EXPECT_FALSE (pane->options().contains (option)) << "listed, though refused";
            // The joined genres, styles and characteristics must equal their earlier value, so the
            // refused option reached no list.
            EXPECT_EQ (processor->userGenres + processor->userStyles + processor->userCharacteristics, optionsBefore);
            // The refusal belongs in the page's messages; the dialog's own alert must stay closed.
            EXPECT_EQ (dialog.alertDialog.getWindow(), nullptr) << dialog.alert->messageLabel->getText();
            if (alerts.dialog.getWindow() != nullptr)
                alerts.alert->okButton->triggerClick();
        }
        else
        {
            // A refused bank is reported by the dialog's own alert.
            EXPECT_TRUE (pumpUntil ([&dialog] { return dialog.alertDialog.getWindow() != nullptr; })) << "no reason given";
            EXPECT_TRUE (dialog.alert->messageLabel->getText().contains (why)) << dialog.alert->messageLabel->getText();
            // Without a cancel button the alert is a plain message, not the overwrite question.
            EXPECT_FALSE (dialog.alert->cancelButton->isVisible()) << "a question, not the reason";
            // Only the first refused bank is pictured; the other gives the same kind of message.
            if (bank == "Pads/Leads" && dialog.alertDialog.getWindow() != nullptr)
            {
                ASSERT_TRUE (testsupport::deliverPending());
                auto* alert = dialog.alertDialog.getWindow();
                keepArtefact (alert->createComponentSnapshot (alert->getLocalBounds(), true, 2.0f), "save-typed-bank-refused");
            }
        }

        // The same listing as before the press: neither the typed bank nor the one the list still
        // showed got a file.
        EXPECT_EQ (ScratchLibrary::listing (user), before) << "written, though a typed entry was refused";
        EXPECT_EQ (shown.closedWith(), -1) << "the dialog closed";

        // Both kinds of message must be closed before the window is, and the window must let go of
        // the dialog before the stack object is destroyed at the end of the row.
        if (dialog.alertDialog.getWindow() != nullptr)
            dialog.alert->okButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([&dialog, &page] { return dialog.alertDialog.getWindow() == nullptr && page.libraryAlerts.dialog.getWindow() == nullptr; }));
        shown.window->exitModalState (0);
        ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.getParentComponent() == nullptr; }));
    }
}

TEST_F (BrowserOnScreen, TheStripAndItsPresetMenu)
{
    // Only the strip is shown; its menu opens in a window of its own on the desktop.
    KRPresetHeaderComp strip (*processor);
    auto& window = show (strip, { 40, 40, 480, 30 });
    keepArtefact (strip.createComponentSnapshot (strip.getLocalBounds()), "preset-strip");

    BrowserTest::click (strip, strip.nameLabel.getBounds().getCentre());

    juce::Component* menu = nullptr;
    // The menu is found among the desktop's top-level windows by its runtime type name, leaving
    // out the test's own window; the last match found is kept in `menu`.
    const auto menuShown = [&] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        {
            auto* c = juce::Desktop::getInstance().getComponent (i);

            if (c != &window && c->isShowing() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                menu = c;
        }

        return menu != nullptr;
    };

    ASSERT_TRUE (pumpUntil (menuShown));
    ASSERT_TRUE (testsupport::deliverPending());
    keepArtefact (menu->createComponentSnapshot (menu->getLocalBounds()), "preset-menu");
    // Returns true only when a menu was open to dismiss, so this also shows the menu was still up
    // at the end.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (BrowserOnScreen, TheOpenPresetMenuLoadsThePresetItsItemShowsAfterTheLibraryChanged)
{
    KRPresetHeaderComp strip (*processor);
    auto& window = show (strip, { 40, 40, 480, 30 });
    // Prepared before processBlock is called below.
    processor->prepareToPlay (44100.0, 32);
    const auto shown = processor->presetMenuItems().user;
    // The three user presets written by SetUp, and no others.
    ASSERT_EQ (shown.size(), 3);
    // The first item's preset is kept, so its file can be deleted while the menu is open.
    const auto gone = processor->getPresetFromAllPresets (shown[0].name, shown[0].bank);
    const auto chosen = shown[1];

    // Every menu window on the desktop; an open submenu counts as a second one.
    const auto menusShown = [&window] {
        juce::Array<juce::Component*> menus;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->isShowing() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                menus.add (c);
        return menus;
    };

    // The pointer rests on "User Presets" (the third row of the menu, under
    // a separator), which opens it.
    BrowserTest::click (strip, strip.nameLabel.getBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&] { return menusShown().size() == 1; }));
    auto& menu = *menusShown().getFirst();
    ASSERT_GE (menu.getNumChildComponents(), 3);
    const auto pointerWas = juce::Desktop::getMousePosition();
    // Moves the system pointer over the third child of the menu; resting on it opens the submenu,
    // a second window.
    juce::Desktop::setMousePosition (menu.localPointToGlobal (menu.getChildComponent (2)->getBounds().getCentre()));
    ASSERT_TRUE (pumpUntil ([&] { return menusShown().size() == 2; })) << "\"User Presets\" did not open";

    // Meanwhile a program change onto the first one, whose file is gone.
    ASSERT_TRUE (juce::File (gone.filePath).deleteFile());
    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;
    // The index comes from getPresetIndex, so the program change targets the preset whose file was
    // just deleted.
    midi.addEvent (juce::MidiMessage::programChange (1, processor->getPresetIndex (gone.name, gone.bank)), 0);
    processor->processBlock (buffer, midi);
    // The audio thread only leaves a request; it is carried out here.
    processor->handleAudioThreadRequests();
    // An empty name means the library no longer lists the first preset, though the open submenu
    // still shows its item.
    ASSERT_EQ (processor->getPresetFromAllPresets (gone.name, gone.bank).name, juce::String()) << "taken off the list";
    ASSERT_TRUE (testsupport::deliverPending());
    auto* userMenu = menusShown().getLast();
    keepArtefact (userMenu->createComponentSnapshot (userMenu->getLocalBounds()), "preset-menu-user-presets");

    // The second item, as the menu shows it, chosen from the keyboard (the
    // open submenu takes the keys).
    for (const auto key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
        testsupport::PeerInput::key (menu, juce::KeyPress (key));
    ASSERT_TRUE (pumpUntil ([&] { return menusShown().isEmpty(); }));
    EXPECT_TRUE (pumpUntil ([&] { return processor->getPresetName() == chosen.name; }))
        << "the item of " << chosen.name << " loaded \"" << processor->getPresetName() << "\"";
    EXPECT_EQ (processor->getPresetBank(), chosen.bank);
    EXPECT_TRUE (pumpUntil ([&] { return strip.nameLabel.getText() == chosen.name; }));
    // The system pointer is put back where the test found it.
    juce::Desktop::setMousePosition (pointerWas);
}

TEST_F (BrowserOnScreen, TheSaveButtonShowsTheMessageOrAsksOrSavesInAWindow)
{
    PresetBrowser page ("PRESETS BROWSER", *processor);
    SaveComponent dialog (&page, *processor);
    dialog.setSize (1000, 640);
    dialog.fillFrom (processor->getPresetFromAllPresets ("Night Drive", "User"));
    juce::StringArray reported;
    // Collects any error the processor reports; a clean overwrite must report none.
    processor->presetErrorReporter = [&reported] (const juce::String& message) { reported.add (message); };
    // Sets the name without a change notification, as a finished edit leaves the field.
    const auto type = [&dialog] (const juce::String& name) { dialog.nameField->setText (name, juce::dontSendNotification); };

    const SaveDialogWindow shown (dialog);

    const auto alertWindow = [&dialog] { return dialog.alertDialog.getWindow(); };

    // A refused name: the message, the dialog stays.
    type ("../x");
    dialog.saveButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() != nullptr; }));
    EXPECT_TRUE (dialog.alert->messageLabel->getText().contains ("must not contain"));
    EXPECT_FALSE (dialog.alert->cancelButton->isVisible());
    dialog.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() == nullptr; }));
    EXPECT_EQ (shown.closedWith(), -1);

    // A file of that name the library does not list (it came after the
    // start): the message, the dialog stays, the file is left as it is.
    const auto late = ScratchLibrary::writePreset (ScratchLibrary::userPresets().getChildFile ("User/Late Arrival.Velmora"), "Pad");
    const auto lateBefore = late.loadFileAsString();
    type ("Late Arrival");
    dialog.saveButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() != nullptr; }));
    EXPECT_TRUE (dialog.alert->messageLabel->getText().contains ("that is not in the preset list")) << dialog.alert->messageLabel->getText();
    EXPECT_FALSE (dialog.alert->cancelButton->isVisible());
    ASSERT_TRUE (testsupport::deliverPending());
    keepArtefact (alertWindow()->createComponentSnapshot (alertWindow()->getLocalBounds(), true, 2.0f), "save-refused-not-listed");
    dialog.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() == nullptr; }));
    EXPECT_EQ (shown.closedWith(), -1);
    EXPECT_EQ (late.loadFileAsString(), lateBefore);

    // An existing name: the question; Cancel writes nothing and keeps the dialog.
    const auto existing = juce::File (processor->getPresetFromAllPresets ("Night Drive", "User").filePath);
    // The modification time shows whether Cancel wrote to the file.
    const auto existingBefore = existing.getLastModificationTime();
    type ("Night Drive");
    dialog.saveButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() != nullptr; }));
    EXPECT_TRUE (dialog.alert->messageLabel->getText().startsWith ("Preset with same name already exist."));
    dialog.alert->cancelButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() == nullptr; }));
    EXPECT_EQ (existing.getLastModificationTime(), existingBefore);
    EXPECT_EQ (shown.closedWith(), -1);

    // Ok saves over it and closes the dialog.
    dialog.saveButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return alertWindow() != nullptr; }));
    dialog.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return shown.closedWith() >= 0; }));
    EXPECT_EQ (shown.closedWith(), 1);
    EXPECT_TRUE (reported.isEmpty());
    // The window let go of the content it did not own before the test's dialog is destroyed.
    EXPECT_TRUE (pumpUntil ([&dialog] { return dialog.getParentComponent() == nullptr; })) << "the closed window let go of the content it did not own";
}

TEST_F (BrowserOnScreen, ASaveIntoABankThatLeadsToTheFactoryPresetsIsRefusedInTheProgramsOwnDialog)
{
    const auto factory = ScratchLibrary::factoryFolder();
    // A link inside the user presets that leads to the factory folder, so it appears to be an
    // ordinary user bank.
    ASSERT_TRUE (factory.createSymbolicLink (ScratchLibrary::userPresets().getChildFile ("Factory Copy"), true));
    // A second processor, made after the link, so its library has the "Factory Copy" bank; the
    // fixture's processor was made before it.
    auto next = createAnalogPluginProcessor();     // a start with that bank
    PresetBrowser page ("PRESETS BROWSER", *next); // the editor's page, whose dialog tells the player
    const auto fresh = factory.getChildFile ("Fresh.Velmora");
    const auto factoryBefore = ScratchLibrary::listing (factory);

    // "SAVE" in the save dialog, in a window of its own as the editor shows it.
    SaveComponent dialog (&page, *next);
    dialog.setSize (1000, 640);
    dialog.fillFrom (preset());
    const SaveDialogWindow shown (dialog);
    dialog.nameField->setText ("Fresh", juce::dontSendNotification);
    dialog.bankPicker.updateUserBanksUI ("Factory Copy");
    dialog.typePicker->setText ("Pad", juce::dontSendNotification);
    // The name, bank and type are set directly; only the save goes through the button.
    dialog.saveButton->triggerClick();

    auto& alerts = page.libraryAlerts;
    ASSERT_TRUE (pumpUntil ([&alerts] { return BrowserTest::openDialog() != nullptr && BrowserTest::openDialog()->getContentComponent() == alerts.alert.get(); }))
        << "no message in the program's own dialog";
    EXPECT_EQ (BrowserTest::openDialog()->getName(), "Save Preset");
    EXPECT_EQ (alerts.alert->messageLabel->getText(), "The preset \"Fresh\" was not saved: the bank \"Factory Copy\" leads into the "
                                                      "factory presets, which are never changed. Please save it in another bank.");
    EXPECT_TRUE (next->lastPresetWrite.failed());
    // Every desktop window is checked, so the refusal cannot have come from the framework's own
    // alert window.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        EXPECT_EQ (dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)), nullptr) << "the framework's alert";
    EXPECT_FALSE (fresh.exists()) << "written among the factory presets";
    // Deleted whatever the check above found, so a failing run leaves nothing among the build's
    // staged factory presets.
    fresh.deleteFile(); // the staged factory presets are the build's
    EXPECT_EQ (ScratchLibrary::listing (factory), factoryBefore);

    ASSERT_TRUE (testsupport::deliverPending());
    keepArtefact (BrowserTest::openDialog()->createComponentSnapshot (BrowserTest::openDialog()->getLocalBounds(), true, 2.0f),
                  "save-refused-factory-bank");
    alerts.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&alerts] { return alerts.dialog.getWindow() == nullptr; }));
    // The save dialog stays open after the refusal.
    EXPECT_EQ (shown.closedWith(), -1) << "the save dialog closed: nothing was saved";

    shown.window->exitModalState (0);
    ASSERT_TRUE (pumpUntil ([] { return BrowserTest::openDialog() == nullptr; }));
}

TEST_F (BrowserOnScreen, ASaveRefusedAfterTheOverwriteQuestionSaysWhyInTheProgramsOwnDialog)
{
    enum Refusal
    {
        factoryBank,   // a bank that is a link to the factory presets
        folderInPlace, // a folder where the preset's file was
        readOnlyBank,  // a bank folder nothing can be added to
        unreadableBank // a bank folder the player may not read or search
    };

    const struct
    {
        Refusal refusal;
        const char* what;
        const char* says;
    } cases[] = {
        { factoryBank, "a bank that leads into the factory presets", "leads into the factory presets, which are never changed." },
        { folderInPlace, "a folder in the preset's place", "is a directory" },
        { readOnlyBank, "a bank that may not be written", "Could not save" },
        { unreadableBank, "a bank that may not be read", "the bank \"User\" could not be read: permission denied." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The row runs inside a lambda so that a failed ASSERT leaves only this row, and the
        // TearDown and SetUp below still run for the next one.
        [&] {
            const auto user = ScratchLibrary::userPresets();
            // The link is made for every row, but only the factory row saves into it.
            ASSERT_TRUE (ScratchLibrary::factoryFolder().getChildFile ("Pad").createSymbolicLink (user.getChildFile ("Factory Pads"), true));
            const auto next = createAnalogPluginProcessor(); // a start with that bank
            const auto factoryBefore = ScratchLibrary::listing (ScratchLibrary::factoryFolder());
            // The factory row saves over the first preset of the linked bank; the others save over
            // Glass Keys in "User".
            const auto target = c.refusal == factoryBank ? next->bankMap["Factory Pads"].getFirst()
                                                         : next->getPresetFromAllPresets ("Glass Keys", "User");
            ASSERT_TRUE (target.name.isNotEmpty());
            const juce::File file (target.filePath);
            const auto before = file.loadFileAsString();
            std::unique_ptr<testsupport::ScopedUndeletable> locked;
            std::unique_ptr<testsupport::ScopedUnreadable> unreadable;

            if (c.refusal == folderInPlace)
            {
                ASSERT_TRUE (file.deleteFile() && file.getChildFile ("notes.txt").create());
            }
            else if (c.refusal == readOnlyBank)
            {
                // The bank folder of the target file, so the overwrite itself can't be made there.
                locked = std::make_unique<testsupport::ScopedUndeletable> (file.getParentDirectory());
                ASSERT_TRUE (locked->active) << "the bank could not be made read-only";
            }
            else if (c.refusal == unreadableBank)
            {
                unreadable = std::make_unique<testsupport::ScopedUnreadable> (file.getParentDirectory());
                ASSERT_TRUE (unreadable->active) << "the bank could not be made unreadable";
            }

            PresetBrowser page ("PRESETS BROWSER", *next); // the editor's page, whose dialog tells the player
            SaveComponent dialog (&page, *next);
            dialog.setSize (1000, 640);
            dialog.fillFrom (target);
            const SaveDialogWindow shown (dialog);

            // "SAVE" under the preset's own name: the question, and Ok.
            dialog.saveButton->triggerClick();
            ASSERT_TRUE (pumpUntil ([&dialog] { return dialog.alertDialog.getWindow() != nullptr; }));
            ASSERT_TRUE (dialog.alert->messageLabel->getText().startsWith ("Preset with same name already exist.")) << dialog.alert->messageLabel->getText();
            // Ok answers the overwrite question; the write is tried only after it.
            dialog.alert->okButton->triggerClick();

            auto& alerts = page.libraryAlerts;
            const bool told = pumpUntil ([&alerts] { return BrowserTest::openDialog() != nullptr && BrowserTest::openDialog()->getContentComponent() == alerts.alert.get(); });
            // Permissions are restored as soon as the message is up, before the file and the
            // listings below are read.
            locked.reset();
            unreadable.reset();
            EXPECT_TRUE (told) << "nothing said";

            if (told)
            {
                EXPECT_EQ (BrowserTest::openDialog()->getName(), "Save Preset");
                EXPECT_TRUE (alerts.alert->messageLabel->getText().contains (c.says)) << alerts.alert->messageLabel->getText();
                ASSERT_TRUE (testsupport::deliverPending());
                keepArtefact (BrowserTest::openDialog()->createComponentSnapshot (BrowserTest::openDialog()->getLocalBounds(), true, 2.0f),
                              juce::String ("save-refused-after-overwrite-") + juce::String (c.what).replaceCharacter (' ', '-').removeCharacters ("'"));
                alerts.alert->okButton->triggerClick();
                EXPECT_TRUE (pumpUntil ([&alerts] { return alerts.dialog.getWindow() == nullptr; }));
            }

            EXPECT_TRUE (next->lastPresetWrite.failed());
            EXPECT_EQ (shown.closedWith(), -1) << "the save dialog closed: nothing was saved";
            // In that case the path is now a folder, so there is no content to compare.
            if (c.refusal != folderInPlace)
            {
                EXPECT_EQ (file.loadFileAsString(), before);
            }
            EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::factoryFolder()), factoryBefore);

            shown.window->exitModalState (0);
            ASSERT_TRUE (pumpUntil ([] { return BrowserTest::openDialog() == nullptr; }));
        }();

        // The next row starts from the library as the fixture lays it.
        TearDown();
        SetUp();
    }
}

TEST_F (BrowserOnScreen, ADeletionThatCannotBeDoneSaysWhyInTheProgramsOwnDialogAndLeavesTheRow)
{
    PresetBrowser page ("PRESETS BROWSER", *processor);
    show (page, { 0, 0, 1200, 620 });
    auto& details = page.detailsColumn.panel;
    auto& table = page.presetTable->table;
    // Sub Pressure is pressed so the details show it and offer deletion.
    const int row = page.presetTable->getUserPresetIDByName ("Sub Pressure", "Live Set");
    ASSERT_GE (row, 0);
    table.scrollToEnsureRowIsOnscreen (row);
    testsupport::PeerInput::press (table, table.getCellPosition (2, row, true).getCentre());
    ASSERT_TRUE (pumpUntil ([&details] { return details.nameLabel->getText() == "Sub Pressure" && details.deleteButton->isShowing(); }));

    // "Delete Preset"; while the question is open, the file becomes a folder.
    testsupport::PeerInput::press (*details.deleteButton, details.deleteButton->getLocalBounds().getCentre());
    ASSERT_TRUE (pumpUntil ([&details] { return details.dialog.getWindow() != nullptr && details.dialog.getWindow()->isShowing(); }));
    const auto file = ScratchLibrary::userPresets().getChildFile ("Live Set/Sub Pressure.Velmora");
    // The file becomes a folder only after the question is open, so the page offered deletion for
    // a file it can no longer delete.
    ASSERT_TRUE (file.deleteFile() && file.getChildFile ("Samples/kick.wav").create());
    testsupport::PeerInput::press (*details.alert->yesButton, details.alert->yesButton->getLocalBounds().getCentre());

    auto& alerts = page.libraryAlerts;
    ASSERT_TRUE (pumpUntil ([&alerts] { return BrowserTest::openDialog() != nullptr && BrowserTest::openDialog()->getContentComponent() == alerts.alert.get(); }))
        << "nothing said";
    auto& dialog = *BrowserTest::openDialog();
    EXPECT_EQ (dialog.getName(), "Delete Preset");
    EXPECT_EQ (alerts.alert->messageLabel->getText(), "The preset \"Sub Pressure\" in the bank \"Live Set\" was not deleted: in the "
                                                      "place of its file, \"Sub Pressure.Velmora\" is a folder, not a preset file. It is left as it is.");
    ASSERT_TRUE (testsupport::deliverPending());
    keepArtefact (dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 2.0f), "preset-delete-refused-folder");
    alerts.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return BrowserTest::openDialog() == nullptr; }));

    EXPECT_TRUE (file.getChildFile ("Samples/kick.wav").existsAsFile());
    // The refused deletion leaves the row in the table.
    EXPECT_GE (page.presetTable->getUserPresetIDByName ("Sub Pressure", "Live Set"), 0) << "its row went";
    // The details are refreshed from the library's current entry for the preset, now a folder.
    details.updateUI (processor->getPresetFromAllPresets ("Sub Pressure", "Live Set"));
    EXPECT_FALSE (details.deleteButton->isVisible()) << "the offer stays";
}

namespace
{
/** The library with presets named in Cyrillic and in Japanese, pictured at
    the design size and at twice it, as a screen of each scale draws them. */
struct ScriptsOnScreen : BrowserOnScreen
{
    void SetUp() override
    {
        // The base setup may have skipped the test; nothing is added then.
        BrowserOnScreen::SetUp();
        if (IsSkipped())
            return;

        const auto user = ScratchLibrary::userPresets();
        ScratchLibrary::writePreset (user.getChildFile ("User/" + cyrillic + ".Velmora"), "Pad", "Ambient|", "Warm|", {}, designer);
        ScratchLibrary::writePreset (user.getChildFile ("Live Set/" + japanese + ".Velmora"), "Lead", "Pop|", "Bright|", {}, designer);

        // The processor is rebuilt so it reads the two new presets; the old one goes first.
        processor.reset();
        processor = createAnalogPluginProcessor();
        // Only the default preset's load is waited for here, not the end of its loading guard.
        pumpUntil ([this] { return ! processor->pendingDefaultPresetActive; });
    }

    /** `component` pictured at 1x and at 2x, kept as `name`-1x and `name`-2x. */
    static void shoot (juce::Component& component, const juce::String& name)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto picture = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
            EXPECT_EQ (picture.getWidth(), juce::roundToInt ((float) component.getWidth() * scale));
            keepArtefact (picture, name + "-" + juce::String ((int) scale) + "x");
        }
    }

    // Built with CharPointer_UTF8, so the bytes are read as UTF-8 whatever the narrow encoding of
    // the source.
    const juce::String cyrillic = juce::CharPointer_UTF8 ("\xd0\x9d\xd0\xbe\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb9 \xd0\xb3\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4");
    const juce::String japanese = juce::CharPointer_UTF8 ("\xe5\xa4\x9c\xe3\x81\xae\xe8\xa1\x97\xe3\x82\xab\xe3\x83\xa9\xe3\x83\xbc");
    // The literal is split in two because a hex escape goes on through every hex digit after it; a
    // following "d" would otherwise be read as part of the escape before it.
    const juce::String designer = juce::CharPointer_UTF8 ("\xc5\x81ukasz \xc5\xb9r\xc3\xb3"
                                                          "d\xc5\x82o");
};
}

TEST_F (ScriptsOnScreen, NamesInCyrillicAndJapaneseShowInTheTableTheStripAndTheDetails)
{
    processor->selectPreset (-1.0f, cyrillic, "User");
    PresetBrowser page ("PRESETS BROWSER", *processor);
    show (page, { 0, 0, 1200, 620 });
    // Shows the saved presets; the Japanese row appears on a later message, hence the pump.
    page.leftPanel.savedButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return page.presetTable->getUserPresetIDByName (japanese, "Live Set") >= 0; }));
    EXPECT_GE (page.presetTable->getUserPresetIDByName (cyrillic, "User"), 0);

    // The first four characters of the name, set without notification; updateUIAfterLoad then
    // refreshes the page.
    page.searchBox.setText (cyrillic.substring (0, 4), false);
    page.updateUIAfterLoad();
    EXPECT_TRUE (pumpUntil ([&] { return page.detailsColumn.panel.nameLabel->getText() == cyrillic; }));
    shoot (page, "scripts-browser-page");

    KRPresetHeaderComp strip (*processor);
    // Placed below the page's area, so the two windows don't overlap.
    show (strip, { 40, 700, 480, 30 });
    EXPECT_EQ (strip.nameLabel.getText(), cyrillic);
    shoot (strip, "scripts-strip-cyrillic");

    // The strip and the details follow the new preset on later messages, so each is waited for
    // before its picture.
    processor->selectPreset (-1.0f, japanese, "Live Set");
    EXPECT_TRUE (pumpUntil ([&] { return strip.nameLabel.getText() == japanese; }));
    shoot (strip, "scripts-strip-japanese");
    page.updateUIAfterLoad();
    EXPECT_TRUE (pumpUntil ([&] { return page.detailsColumn.panel.nameLabel->getText() == japanese; }));
    shoot (page.detailsColumn, "scripts-details-japanese");

    SaveComponent dialog (&page, *processor);
    dialog.setSize (1000, 640);
    dialog.fillFrom (processor->getPresetFromAllPresets (japanese, "Live Set"));
    // Shown in a plain fixture window rather than a dialog window, so only the dialog's own
    // drawing is pictured.
    show (dialog, { 0, 0, 1000, 640 });
    EXPECT_EQ (dialog.nameField->getText(), japanese);
    shoot (dialog, "scripts-save-dialog");
}
