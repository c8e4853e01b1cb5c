// The save dialog over the synth's own processor: input checks, the
// overwrite question, bank creation, a failed write and a good save.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"
#include "support/ScopedFileSizeLimit.h"

using namespace browsertest;

namespace
{
// Each test gets a real processor over a freshly written scratch library, a browser page and a
// save dialog. Errors the processor reports are collected in `reported`, so tests can require none
// or exactly one.
struct SaveDialog : ::testing::Test
{
    void SetUp() override
    {
        ScratchLibrary::write();
        processor = createAnalogPluginProcessor();
        processor->presetErrorReporter = [this] (const juce::String& message) { reported.add (message); };
        // The start's default preset loads at the first pass of the message loop.
        pumpUntil ([this] { return ! processor->pendingDefaultPresetActive; });
        // Selected only after the default preset has finished, so "Mine" in "User" is the current
        // preset when each test starts.
        processor->selectPreset (-1.0f, "Mine", "User");
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *processor);
        page->setBounds (0, 0, 1000, 600);
        // The dialog is given the page, which lets a save refresh the page's lists (the save tests
        // check the row counts).
        dialog = std::make_unique<SaveComponent> (page.get(), *processor);
        dialog->setBounds (0, 0, 1000, 640);
        dialog->fillFrom (processor->getPresetFromAllPresets ("Mine", "User"));
    }

    // Resets in dependency order: the dialog refers to the page and the processor, and the page to
    // the processor. A test that calls TearDown and then SetUp gets a clean rebuild this way.
    void TearDown() override
    {
        dialog.reset();
        page.reset();
        processor.reset();
    }

    // Sets the name without sending a change notification, and picks the bank through the picker's
    // bank update instead of its text.
    void type (const juce::String& name, const juce::String& bank = "User")
    {
        dialog->nameField->setText (name, juce::dontSendNotification);
        dialog->bankPicker.updateUserBanksUI (bank);
    }

    /** Every file and folder of the user library and of the scratch home's top. */
    static juce::StringArray everything()
    {
        // A snapshot of paths. Comparing it before and after shows whether anything was created,
        // renamed or removed.
        auto paths = ScratchLibrary::listing (ScratchLibrary::userPresets().getParentDirectory());
        paths.addArray (ScratchLibrary::listing (ScratchLibrary::resources()));
        return paths;
    }

    std::unique_ptr<AnalogPluginProcessor> processor;
    std::unique_ptr<PresetBrowser> page;
    std::unique_ptr<SaveComponent> dialog;
    juce::StringArray reported;
};
}

TEST_F (SaveDialog, IsFilledFromThePresetItIsShownFor)
{
    EXPECT_EQ (dialog->nameField->getText(), "Mine");
    EXPECT_EQ (dialog->bankPicker.bankList->getText(), "User");
    EXPECT_EQ (dialog->designerField->getText(), "Me");
    EXPECT_EQ (dialog->typePicker->getText(), "Pad");
    // Selected items are joined with a separator after each one, so a single genre reads
    // "Techno|".
    EXPECT_EQ (dialog->genreHolder.pane.getSelectedItemsText ("|"), "Techno|");
    EXPECT_EQ (dialog->styleHolder.pane.getSelectedItemsText ("|"), "Warm|");
    EXPECT_EQ (dialog->descriptionField.getText(), "About Mine");

    // A factory preset (no bank): the first bank is chosen.
    dialog->fillFrom (processor->getPresetFromAllPresets ("Alpha Pad", {}));
    // A factory preset has no bank, so the picker falls back to its first bank, "User".
    EXPECT_EQ (dialog->bankPicker.bankList->getText(), "User");
}

TEST_F (SaveDialog, WithNoPresetNamedItOpensBlankWithNoOptionOnThatThePlayerDidNotChoose)
{
    // Last shown for "Mine" (Techno, Warm), where the player chose a
    // characteristic too; then "Mine", the current preset, is deleted.
    dialog->characteristicHolder.updateButtonsUI (true, { "Analogue" });
    // Deleting the current preset leaves the processor with no current preset. This is the state
    // the next fill starts from.
    ASSERT_TRUE (page->detailsColumn.panel.deletePreset (processor->getPresetFromAllPresets ("Mine", "User")));
    ASSERT_FALSE (processor->hasCurrentPreset());

    // What the editor fills the dialog from with no preset named.
    dialog->fillFrom (preset());

    // Every field is cleared, including the characteristic chosen before the delete. Only the bank
    // falls back to "User".
    EXPECT_EQ (dialog->nameField->getText(), juce::String());
    EXPECT_EQ (dialog->bankPicker.bankList->getText(), "User");
    EXPECT_EQ (dialog->typePicker->getText(), juce::String());
    EXPECT_EQ (dialog->descriptionField.getText(), juce::String()) << "a description of no sound";
    EXPECT_EQ (dialog->genreHolder.pane.getSelectedItemsText ("|"), juce::String());
    EXPECT_EQ (dialog->styleHolder.pane.getSelectedItemsText ("|"), juce::String());
    EXPECT_EQ (dialog->characteristicHolder.pane.getSelectedItemsText ("|"), juce::String());

    // What the player chooses now is what is saved.
    dialog->nameField->setText ("Fresh", juce::dontSendNotification);
    dialog->typePicker->setText ("Lead", juce::dontSendNotification);
    dialog->styleHolder.updateButtonsUI (true, { "Dark" });
    ASSERT_TRUE (dialog->onSavePresetBtnClick());
    const auto saved = processor->getPresetFromAllPresets ("Fresh", "User");
    EXPECT_EQ (saved.types, "Lead");
    EXPECT_EQ (saved.genres, juce::String());
    // Only what was chosen after the fill is saved: "Dark" is stored with its trailing separator,
    // and the Techno genre from the earlier fill is gone.
    EXPECT_EQ (saved.styles, "Dark|");
    EXPECT_EQ (saved.characteristics, juce::String());
    EXPECT_EQ (saved.description, juce::String());
}

TEST_F (SaveDialog, RefusesInputItCannotSaveWithAClearMessageAndWritesNothing)
{
    struct Case
    {
        const char* name;
        const char* designer;
        const char* bank;
        const char* type;
        const char* says;
    };
    const Case cases[] = {
        { "", "Me", "User", "Pad", "Preset name should not be empty" },
        { "   ", "Me", "User", "Pad", "Preset name should not be empty" },
        { "???", "Me", "User", "Pad", "holds only characters" },
        { "<*>:", "Me", "User", "Pad", "holds only characters" },
        { "..", "Me", "User", "Pad", "is not allowed" },
        { "../Evil", "Me", "User", "Pad", "must not contain \"/\"" },
        { "/etc/passwd", "Me", "User", "Pad", "must not contain \"/\"" },
        { "a\\b", "Me", "User", "Pad", "must not contain \"/\"" },
        { "~root", "Me", "User", "Pad", "must not start with" },
        { ".hidden", "Me", "User", "Pad", "must not start with" },
        { "?.hidden", "Me", "User", "Pad", "must not start with" },
        { "A|B", "Me", "User", "Pad", "must not contain \";\" or \"|\"" },
        { "Fine", "  ", "User", "Pad", "Designer name should not be empty" },
        { "", "", "User", "Pad", "Designer name should not be empty" },
        { "", "", "", "", "Type should not be empty" },
        { "Fine", "Me", "", "Pad", "Bank should not be empty" },
        { "Fine", "Me", "..", "Pad", "The bank name \"..\" is not allowed" },
        { "Fine", "Me", "../../x", "Pad", "The bank name" },
    };

    const auto before = everything();

    for (const auto& c : cases)
    {
        dialog->nameField->setText (c.name, juce::dontSendNotification);
        dialog->designerField->setText (c.designer, juce::dontSendNotification);
        dialog->bankPicker.bankList->setText (c.bank, juce::dontSendNotification);
        dialog->typePicker->setText (c.type, juce::dontSendNotification);

        const auto message = dialog->checkInput();
        EXPECT_TRUE (message.contains (c.says)) << "\"" << c.name << "\" in \"" << c.bank << "\": " << message;
    }

    // checkInput only reports problems: it creates no file or folder, and it reports nothing
    // through the processor.
    EXPECT_EQ (everything(), before);
    EXPECT_TRUE (reported.isEmpty());
}

TEST_F (SaveDialog, ATypedNameLosesTheCharactersAFileNameShouldNotHoldButKeepsItsBlanks)
{
    // Only the characters that are refused are removed. Leading blanks stay: "  My Preset?*"
    // becomes "  My Preset".
    EXPECT_EQ (SaveComponent::cleanName ("  My Preset?*"), "  My Preset");
    EXPECT_EQ (SaveComponent::cleanName ("a<b>c:d"), "abcd");
}

TEST_F (SaveDialog, AsksBeforeReplacingAListedPresetAndRefusesAFileThatIsNotListed)
{
    // Listed under a trimmed name (there at the start).
    ScratchLibrary::writePreset (ScratchLibrary::userPresets().getChildFile ("Other/ Spaced .Velmora"), "Pad");
    // A rescan after writing " Spaced " makes it part of the library, listed under the trimmed
    // name "Spaced".
    processor->initializePresetsInfo();
    // On disk but not in the library (written after the scan).
    const auto late = ScratchLibrary::writePreset (ScratchLibrary::userPresets().getChildFile ("User/Late.Velmora"), "Pad");
    // Kept so the test can show that a refused save leaves the unlisted file's contents as they
    // were.
    const auto lateBefore = late.loadFileAsString();

    struct Case
    {
        const char* name;
        const char* bank;
        bool asks;
        bool refused;
    };
    // `asks` is whether targetExists reports a preset to overwrite. `refused` is whether
    // checkInput refuses a file that is on disk but not listed. "Mine?" cleans to "Mine" and so
    // asks. "mine" is matched case-sensitively, so it does not.
    const Case cases[] = {
        { "Mine", "User", true, false },
        { "Late", "User", false, true },
        { "Spaced", "Other", true, false },
        { "Mine?", "User", true, false },      // saved as Mine
        { "mine", "User", false, false },      // another case: another file
        { "Mine", "Other", false, false },     // another bank
        { "Alpha Pad", "User", false, false }, // a factory name
        { "New One", "User", false, false },
    };

    for (const auto& c : cases)
    {
        type (c.name, c.bank);
        EXPECT_EQ (dialog->targetExists(), c.asks) << c.name << " in " << c.bank;
        const auto message = dialog->checkInput();
        EXPECT_EQ (message.contains ("that is not in the preset list"), c.refused) << c.name << " in " << c.bank << ": " << message;
    }

    type ("Late", "User");
    // The refused save returns false, and the file on disk keeps its earlier contents.
    EXPECT_FALSE (dialog->onSavePresetBtnClick());
    EXPECT_EQ (late.loadFileAsString(), lateBefore);
    reported.clear();
}

TEST_F (SaveDialog, SavesIntoTheChosenBankAndRefreshesTheLists)
{
    page->leftPanel.savedButton->triggerClick();
    // Runs queued messages so the user-preset list is on show before its rows are counted.
    testsupport::deliverPending();
    const int rowsBefore = page->presetTable->getNumRows();

    // "Fresh?" is cleaned to "Fresh", so the file written is Other/Fresh.Velmora.
    type ("Fresh?", "Other");
    dialog->genreHolder.updateButtonsUI (true, { "Pop", "Rock" });

    ASSERT_TRUE (dialog->onSavePresetBtnClick());

    const auto file = ScratchLibrary::userPresets().getChildFile ("Other/Fresh.Velmora");
    EXPECT_TRUE (file.existsAsFile());
    const auto saved = processor->getPresetFromAllPresets ("Fresh", "Other");
    EXPECT_EQ (saved.filePath, file.getFullPathName());
    EXPECT_EQ (saved.genres, "Pop|Rock|");
    EXPECT_EQ (processor->getPresetName(), "Fresh");
    EXPECT_EQ (processor->selectedPresetFile, file.getFullPathName());
    // One more row on the page means the save refreshed the list on show, not just the store.
    EXPECT_EQ (page->presetTable->getNumRows(), rowsBefore + 1);
    EXPECT_GE (page->presetTable->getUserPresetIDByName ("Fresh", "Other"), 0);
    EXPECT_TRUE (reported.isEmpty());
}

TEST_F (SaveDialog, SavedFromABanksListItLeavesThatBankOnShow)
{
    const struct
    {
        const char* what;
        const char* current; // the factory preset named, or none
        const char* bank;    // chosen in the dialog
        int rows;            // of "Live" afterwards
    } cases[] = {
        { "no preset named, saved into the bank on show", nullptr, "Live", 4 },
        { "no preset named, saved into another bank", nullptr, "User", 3 },
        { "a factory preset named, saved into the bank on show", "Alpha Pad", "Live", 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A full rebuild for each case rewrites the library, so a "Fresh" saved by an earlier case
        // does not change this case's row count.
        TearDown();
        SetUp();

        // "Live" chosen under My Banks.
        page->leftPanel.banksButton->triggerClick();
        testsupport::deliverPending();
        processor->selectedBank = "Live";
        page->showList (TableListBoxComp::selectedBank);
        // "Live" starts with three presets. A save into "Live" makes four, and a save into another
        // bank leaves three.
        ASSERT_EQ (page->presetTable->getNumRows(), 3);

        if (c.current != nullptr)
            processor->selectPreset (-1.0f, c.current, {});
        else
            processor->clearCurrentPreset();

        // As the editor opens the dialog: filled from the current preset.
        dialog->fillFrom (processor->getPresetFromAllPresets (processor->getPresetName(), processor->getPresetBank()));
        dialog->nameField->setText ("Fresh", juce::dontSendNotification);
        dialog->bankPicker.bankList->setText (c.bank, juce::dontSendNotification);
        dialog->typePicker->setText ("Pad", juce::dontSendNotification);
        ASSERT_TRUE (dialog->onSavePresetBtnClick()) << reported.joinIntoString ("\n");

        EXPECT_EQ (page->presetTable->getNumRows(), c.rows);
        EXPECT_EQ (page->countLabel->getText(), juce::String (c.rows) + " Presets");
        // The page still shows Live's list after the save, even when the new preset went into
        // another bank.
        EXPECT_GE (page->presetTable->getUserPresetIDByName ("Stage", "Live"), 0) << "another bank's list";
        EXPECT_EQ (page->presetTable->getUserPresetIDByName ("Fresh", "Live") >= 0, juce::String (c.bank) == "Live");
    }
}

TEST_F (SaveDialog, AFailedWriteIsReportedAndLosesNothing)
{
    const auto minePath = processor->getPresetFromAllPresets ("Mine", "User").filePath;
    const auto mineBefore = juce::File (minePath).loadFileAsString();
    const auto selection = processor->selectedPresetInfo;
    const int index = processor->currentPresetIndex;
    // Snapshot of the processor state that a failed write must leave as it was.
    const int users = processor->userPresets.size();

    // Over the existing preset and as a new one: neither fits on a full disk.
    for (const auto* name : { "Mine", "Brand New" })
    {
        type (name, "User");
        bool written = true;
        {
            // The limit lasts only for this block, so the checks below read files without it.
            testsupport::ScopedFileSizeLimit full (16);
            written = dialog->onSavePresetBtnClick();
        }

        EXPECT_FALSE (written) << name;
        // Exactly one report per failed save, naming the full disk.
        EXPECT_EQ (reported.size(), 1) << name;
        EXPECT_TRUE (reported[0].contains ("disk is full")) << reported[0];
        reported.clear();

        // Trying to overwrite "Mine" left its file as it was, and the new name left no file
        // behind.
        EXPECT_EQ (juce::File (minePath).loadFileAsString(), mineBefore);
        EXPECT_FALSE (ScratchLibrary::userPresets().getChildFile ("User/Brand New.Velmora").exists());
        EXPECT_EQ (processor->userPresets.size(), users);
        EXPECT_EQ (processor->currentPresetIndex, index);
        EXPECT_EQ (processor->selectedPresetInfo.name, selection.name);
        EXPECT_EQ (processor->selectedPresetInfo.bank, selection.bank);
    }
}

TEST_F (SaveDialog, ANewBankMustPassTheNameRulesBeforeAnythingIsCreated)
{
    juce::StringArray refusals;
    // Bank refusals come through this callback, one message each, instead of being shown to the
    // player.
    dialog->bankPicker.onRefusal = [&refusals] (const juce::String& message) { refusals.add (message); };
    auto& picker = dialog->bankPicker;

    // Enters a bank the way the player does: the add button, then text in the entry field, then
    // Return to accept or Escape to discard.
    const auto enter = [&picker] (const juce::String& text, bool escape = false) {
        picker.buttonClicked (&picker.addButton);
        picker.entryField.setText (text, false);
        if (escape)
            picker.textEditorEscapeKeyPressed (picker.entryField);
        else
            picker.textEditorReturnKeyPressed (picker.entryField);
    };

    const auto before = everything();
    for (const auto* hostile : { "..", "../../Evil", "~x", ".hidden", "a/b" })
        enter (hostile);

    // Each of the five names is refused once, no folder appears, and the processor keeps its three
    // banks.
    EXPECT_EQ (refusals.size(), 5);
    EXPECT_EQ (everything(), before);
    EXPECT_EQ (processor->bankNames.size(), 3);

    enter ("Discarded", true);
    // Escape discards the entry, so no folder is made.
    EXPECT_FALSE (ScratchLibrary::userPresets().getChildFile ("Discarded").exists());

    enter ("  Night Set ");
    // The entry is trimmed to "Night Set", and that folder becomes the bank chosen in both the
    // picker and the processor.
    EXPECT_TRUE (ScratchLibrary::userPresets().getChildFile ("Night Set").isDirectory());
    EXPECT_EQ (picker.bankList->getText(), "Night Set");
    EXPECT_EQ (processor->selectedBank, "Night Set");

    enter ("Night Set");
    // Entering an existing name keeps the single entry at the end of the list.
    EXPECT_EQ (processor->bankNames.indexOf ("Night Set"), processor->bankNames.size() - 1);
    EXPECT_EQ (processor->bankNames.size(), 4) << "no second entry";
    enter ("night set");
    // Bank names are compared case-sensitively, so "night set" is added as a fifth bank.
    EXPECT_EQ (processor->bankNames.size(), 5) << "another case is another bank";
}

TEST_F (SaveDialog, SavingANameWhoseListedFileWentWritesItsOwnFileNeverALookAlikeThatWasNotListed)
{
    const auto bank = ScratchLibrary::userPresets().getChildFile ("User");
    // The look-alikes differ from the listed file only in the case of the extension.
    const auto listed = ScratchLibrary::writePreset (bank.getChildFile ("Zulu.Velmora"), "Pad");
    const juce::File lookAlikes[] = { ScratchLibrary::writePreset (bank.getChildFile ("Zulu.velmora"), "Lead"),
                                      ScratchLibrary::writePreset (bank.getChildFile ("Zulu.VELMORA"), "Bass") };

    // How the listed file went; whether the store lists it still.
    const struct
    {
        const char* what;
        std::function<void (SaveDialog&)> road;
        bool stillListed;
    } roads[] = {
        { "deleted in the browser", [] (SaveDialog& t) {
             EXPECT_TRUE (t.page->detailsColumn.panel.deletePreset (t.processor->getPresetFromAllPresets ("Zulu", "User")));
         },
          false },
        { "deleted on disk, then its row clicked", [] (SaveDialog& t) { t.processor->selectPreset (-1.0f, "Zulu", "User"); }, false },
        { "deleted on disk, then stepped onto", [] (SaveDialog& t) {
             // Selects the preset just before "Zulu", then steps forward one onto it.
             t.processor->selectPreset ((float) t.processor->getPresetIndex ("Zulu", "User") - 1.0f, {}, {});
             t.processor->stepThroughPresets (+1);
         },
          false },
        { "deleted on disk, then chosen by a program change", [] (SaveDialog& t) {
             t.processor->setCurrentProgram (t.processor->getPresetIndex ("Zulu", "User"));
         },
          false },
        { "deleted on disk, then chosen in the preset menu", [] (SaveDialog& t) {
             // The menu item id is userBase plus Zulu's index among the user presets.
             t.processor->performPresetMenuChoice (KRPresetHandler::userBase + t.processor->getIndexFromUserPresets ("Zulu", "User"),
                                                   t.processor->presetMenuItems());
         },
          false },
        { "deleted on disk, still listed", [] (SaveDialog&) {}, true },
    };

    juce::StringArray told;
    // Problem reports are collected as "title: message" strings.
    processor->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);
        // Each road starts with the listed file written again and the library scanned, as at a
        // start.
        ScratchLibrary::writePreset (listed, "Pad");
        processor->initializePresetsInfo(); // as at a start with these files
        ASSERT_EQ (processor->getPresetFromAllPresets ("Zulu", "User").filePath, listed.getFullPathName());
        // The scan reports one problem, naming both look-alike files.
        ASSERT_EQ (told.size(), 1);
        EXPECT_TRUE (told[0].contains ("\"User/Zulu.VELMORA\"") && told[0].contains ("\"User/Zulu.velmora\"")) << told[0];
        juce::StringArray before;
        for (const auto& f : lookAlikes)
            before.add (f.loadFileAsString());

        // The disk roads delete the file before acting. The browser road deletes it itself,
        // through the details panel.
        if (juce::String (r.what).startsWith ("deleted on disk"))
            listed.deleteFile();
        r.road (*this);
        ASSERT_FALSE (listed.exists());
        // Only the last road keeps "Zulu" in the store after its file is gone.
        EXPECT_EQ (processor->getPresetFromAllPresets ("Zulu", "User").name.isNotEmpty(), r.stillListed);

        type ("Zulu", "User");
        EXPECT_EQ (dialog->checkInput(), juce::String());
        // The overwrite question is asked only while the store still lists "Zulu". No look-alike
        // on disk counts as an existing target.
        EXPECT_EQ (dialog->targetExists(), r.stillListed) << "asked to overwrite a preset that has no row";
        EXPECT_TRUE (dialog->onSavePresetBtnClick());

        // Every road writes exactly Zulu.Velmora, and neither look-alike changes.
        EXPECT_TRUE (listed.existsAsFile()) << "Save As writes <name>.Velmora";
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (lookAlikes[i].loadFileAsString(), before[i]) << lookAlikes[i].getFileName() << ", not listed, was written";
        // The store lists "Zulu" at the written file again, and it is the current preset.
        EXPECT_EQ (processor->getPresetFromAllPresets ("Zulu", "User").filePath, listed.getFullPathName());
        EXPECT_EQ (processor->getPresetName(), "Zulu");
        told.clear();
    }

    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString ("\n");
}
