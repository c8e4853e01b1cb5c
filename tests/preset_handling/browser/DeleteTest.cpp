// Deleting a preset (details column) and a bank (bank list): each touches
// only its own files, and the lists follow.

#include "BrowserFixture.h"

#include "preset_handling/browser/BankUserOptionHolderComp.h"
#include "preset_handling/browser/KRPresetHeaderComp.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "support/ScopedUnreadable.h"

using namespace browsertest;

namespace
{
struct Deleting : BrowserTest
{
    // Runs the shared set-up first, because the page is built over `*store` and needs it to exist;
    // the loop in the case-table test calls this again for each case after resetting the page.
    void SetUp() override
    {
        BrowserTest::SetUp();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        // setBounds makes JUCE call resized, so the page's columns are laid out before any test
        // reads their buttons or labels.
        page->setBounds (0, 0, 1000, 600);
        page->setVisible (true);
    }

    // Shortcuts to the details panel and the bank list, which most tests below act on directly.
    RightPanel& details() { return page->detailsColumn.panel; }
    BanksComp& banks() { return page->banksList.banks; }

    // Owned by the fixture; the case-table test resets it before calling SetUp again so the old
    // page never outlives the store it listens to.
    std::unique_ptr<PresetBrowser> page;
};
}

// A factory record shows no delete button and is refused by deletePreset itself; a user record
// shows the button.
TEST_F (Deleting, OnlyUserPresetsOfferDeletion)
{
    // An empty bank picks the factory record of that name.
    details().updateUI (store->getPresetFromAllPresets ("Alpha Pad", {}));
    EXPECT_FALSE (details().deleteButton->isVisible());

    details().updateUI (store->getPresetFromAllPresets ("Mine", "User"));
    EXPECT_TRUE (details().deleteButton->isVisible());

    // And a factory record is never deleted, whatever asks.
    EXPECT_FALSE (details().deletePreset (store->getPresetFromAllPresets ("Alpha Pad", {})));
    // Checked on disk and not only in the store, so a refusal that still removed the file would
    // fail here.
    EXPECT_TRUE (ScratchLibrary::factoryFolder().getChildFile ("Alpha Pad.Velmora").existsAsFile());
}

TEST_F (Deleting, APresetDeletionRemovesTheRecordsOwnFileOnly)
{
    // The listing is taken before anything changes; after the deletion it must differ by exactly
    // one entry.
    const auto before = ScratchLibrary::listing (ScratchLibrary::userPresets());
    // The saved list shows the user presets; 6 rows here is the baseline for the 5 checked after
    // the deletion.
    page->leftPanel.savedButton->triggerClick();
    testsupport::deliverPending();
    ASSERT_EQ (page->presetTable->getNumRows(), 6);

    // "drone" and "Drone" differ only in case: deleting one keeps the other.
    EXPECT_TRUE (details().deletePreset (store->getPresetFromAllPresets ("drone", "Live")));

    // Removing the one expected path from the old listing means any other file gone or added, such
    // as "Live/Drone.Velmora", makes the comparison fail.
    auto expected = before;
    expected.removeString ("Live/drone.Velmora");
    EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::userPresets()), expected);
    // A record that is not found comes back with an empty name.
    EXPECT_EQ (store->getPresetFromAllPresets ("drone", "Live").name, "");
    EXPECT_EQ (store->getPresetFromAllPresets ("Drone", "Live").name, "Drone");

    // No deliverPending before this check, so the table must already have been refreshed during
    // deletePreset.
    EXPECT_EQ (page->presetTable->getNumRows(), 5) << "the list refreshed at once";
    // -1 is what the table returns for a preset it no longer lists.
    EXPECT_EQ (page->presetTable->getUserPresetIDByName ("drone", "Live"), -1);
}

// The file vanishes after the button was shown: deletePreset returns false, leaves disk and store
// alone, reports once, and the next updateUI hides the button.
TEST_F (Deleting, ARecordWhoseFileIsAlreadyGoneDeletesNothingSaysSoAndStillRefreshes)
{
    juce::StringArray told;
    // The reporter joins title and message with ": ", so each report is one string that can be
    // compared whole.
    store->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
    const auto stage = store->getPresetFromAllPresets ("Stage", "Live");
    details().updateUI (stage);
    ASSERT_TRUE (details().deleteButton->isVisible());
    // Removed behind the store's back, so the store still lists Stage and the panel still offers
    // deletion.
    juce::File (stage.filePath).deleteFile();
    const auto before = ScratchLibrary::listing (ScratchLibrary::userPresets());
    // The count of loaded files shows whether the failed deletion triggered any reload.
    const int loads = store->loadedFiles.size();

    EXPECT_FALSE (details().deletePreset (stage));

    EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::userPresets()), before);
    EXPECT_EQ (store->loadedFiles.size(), loads);
    EXPECT_EQ (store->getPresetFromAllPresets ("Stage", "Live").name, "Stage") << "the store is left as it was";
    // Exactly one report, with the preset, its bank and the missing file's name in it.
    EXPECT_EQ (told, juce::StringArray ("Delete Preset: The preset \"Stage\" in the bank \"Live\" was not deleted: its file "
                                        "\"Stage.Velmora\" is already gone."));
    // The same stale record is shown again; the button must now depend on the file being there.
    details().updateUI (stage);
    EXPECT_FALSE (details().deleteButton->isVisible()) << "offered to delete a file that is gone";
}

TEST_F (Deleting, ABankDeletionRemovesOnlyThatFolderDirectlyInThePresetsFolder)
{
    // A link inside the bank that points outside it, and a file beside it.
    const auto outside = ScratchLibrary::userPresets().getSiblingFile ("Outside");
    // Outside is a sibling of the user presets folder, so it lies outside every bank.
    outside.getChildFile ("keep.txt").create();
    // JUCE's createSymbolicLink makes "Live/link" point at Outside; deleting the bank must remove
    // the link, not what it leads to.
    outside.createSymbolicLink (ScratchLibrary::userPresets().getChildFile ("Live/link"), true);

    EXPECT_TRUE (banks().deleteBank ("Live"));

    EXPECT_FALSE (ScratchLibrary::userPresets().getChildFile ("Live").exists());
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile()) << "nothing followed through the link";
    // Other and User keep every file, and nothing of Live is left.
    EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::userPresets()),
               juce::StringArray ({ "Other", "Other/Solo.Velmora", "User", "User/Mine.Velmora", "User/Shared.Velmora" }));
    EXPECT_FALSE (store->bankNames.contains ("Live"));
    // After Live goes, the user presets left are Solo, Mine and Shared.
    EXPECT_EQ (store->userPresets.size(), 3);
    // One thumbnail button for each bank that is left, Other and User.
    EXPECT_EQ (banks().bankButtons.size(), 2u) << "thumbnails rebuilt";
}

// For each case the page is rebuilt, an edited preset is made current, and one bank or preset is
// deleted; no load may follow, and the current preset is dropped only when its own file is gone.
TEST_F (Deleting, ADeletionKeepsTheSoundAndItsEditsAndNamesNoPresetOnlyWhenItsOwnFileWent)
{
    struct Case
    {
        const char* what;
        // When bank is null, preset names the record deleted from "Live" instead.
        const char* bank;   // deleted bank, or
        const char* preset; // deleted preset of the bank "Live"
        const char* currentName;
        const char* currentBank;
        // Whether the current preset survives the deletion, for example false when deleting "Live"
        // while "Stage" of "Live" is current.
        bool currentStays;
    };
    const Case cases[] = {
        { "an empty bank", "Empty", nullptr, "Solo", "Other", true },
        { "another bank", "Live", nullptr, "Solo", "Other", true },
        { "the current preset's bank", "Live", nullptr, "Stage", "Live", false },
        { "another preset", nullptr, "Drone", "Stage", "Live", true },
        { "a preset of another bank", nullptr, "Drone", "Solo", "Other", true },
        { "the current preset", nullptr, "Stage", "Stage", "Live", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        page.reset(); // before the store it listens to
        // A fresh page and store for each case, so one case's deletion cannot affect the next.
        SetUp();
        // A bank just made in the save dialog, still without presets.
        ASSERT_TRUE (BankUserOptionHolderComp::createUserBankDir ("Empty").wasOk());
        store->bankNames.add ("Empty");

        // A header strip over the same store; it shows the current name and appends " *" while the
        // preset is modified.
        KRPresetHeaderComp strip (*store);
        // The float index is -1 and the preset is picked by name and bank; elsewhere in this file
        // a real index is passed with empty names.
        store->selectPreset (-1.0f, c.currentName, c.currentBank);
        store->presetModified = true; // edited, not saved
        strip.updateUI();
        // The file and the load count are kept so the checks can prove the current preset was
        // neither reloaded nor pointed at another file.
        const auto file = store->selectedPresetFile;
        const int loads = store->loadedFiles.size();

        if (c.bank != nullptr)
            EXPECT_TRUE (banks().deleteBank (c.bank));
        else
            EXPECT_TRUE (details().deletePreset (store->getPresetFromAllPresets (c.preset, "Live")));
        // Lets any deferred refresh run before the checks, so a late reload would still be caught.
        testsupport::deliverPending();

        EXPECT_EQ (store->loadedFiles.size(), loads) << "nothing was loaded over the sound";
        EXPECT_TRUE (store->presetModified) << "the edits are still there";

        if (c.currentStays)
        {
            EXPECT_EQ (store->getPresetName(), c.currentName);
            EXPECT_EQ (store->getPresetBank(), c.currentBank);
            // The index must equal the preset's place in the list as it is after the deletion,
            // which may have shifted, rather than its old number.
            EXPECT_EQ (store->currentPresetIndex, store->getPresetIndex (c.currentName, c.currentBank));
            EXPECT_EQ (store->selectedPresetFile, file);
            EXPECT_EQ (strip.nameLabel.getText(), juce::String (c.currentName) + " *");
            EXPECT_EQ (details().nameLabel->getText(), c.currentName);
        }
        else
        {
            // -1 marks that no preset is current; the name and file follow it to empty.
            EXPECT_EQ (store->currentPresetIndex, -1);
            EXPECT_EQ (store->getPresetName(), "");
            EXPECT_TRUE (store->selectedPresetFile.isEmpty());
            EXPECT_FALSE (strip.nameLabel.getText().contains (c.currentName)) << strip.nameLabel.getText();
            EXPECT_EQ (details().nameLabel->getText(), "");
            // With no record to load or delete, only Save As is offered, and the edited sound
            // stays in the store.
            EXPECT_FALSE (details().loadButton->isVisible());
            EXPECT_FALSE (details().deleteButton->isVisible());
            EXPECT_TRUE (details().saveAsButton->isVisible()) << "the sound can still be saved as a new preset";
        }
    }
}

TEST_F (Deleting, BankNamesThatWouldLeaveThePresetsFolderAreRefusedAndNothingIsTouched)
{
    // The listing covers two levels above the user presets folder, so a deletion that climbed out
    // of it would show here.
    const auto library = ScratchLibrary::listing (ScratchLibrary::userPresets().getParentDirectory().getParentDirectory());
    const auto factory = ScratchLibrary::listing (ScratchLibrary::factoryFolder());

    // Empty, dot and parent names, the home sign, an absolute path, paths through a bank, and a
    // bank that does not exist are each refused.
    for (const auto* name : { "", ".", "..", "../..", "~", "Live/..", "/tmp", "Live/../User", "Nowhere" })
    {
        EXPECT_FALSE (banks().deleteBank (name)) << name;
    }

    EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::userPresets().getParentDirectory().getParentDirectory()), library);
    EXPECT_EQ (ScratchLibrary::listing (ScratchLibrary::factoryFolder()), factory);
    // All three banks are still listed.
    EXPECT_EQ (store->bankNames.size(), 3);
}

TEST_F (Deleting, AfterABankDeletionTheListsShowNothingOfIt)
{
    // The bank list is opened, then Live is shown through selectedBank, the way a picked bank is
    // shown.
    page->leftPanel.banksButton->triggerClick();
    testsupport::deliverPending();
    store->selectedBank = "Live";
    page->showList (TableListBoxComp::selectedBank);
    // Live has 3 presets before it is deleted.
    ASSERT_EQ (page->presetTable->getNumRows(), 3);

    // A type filter is on while the bank goes, so the search results must be recomputed without
    // it.
    page->optionChipToggled ({ FilterFamily::type, "Pad" }, true);
    banks().deleteBank ("Live");

    EXPECT_EQ (page->presetTable->getNumRows(), 0);
    // The results button counts the search results; 2 are left, none of them from Live.
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(2)");
    for (const auto& found : store->searchHelper->searchResults)
        EXPECT_NE (found.bank, "Live");

    page->leftPanel.savedButton->triggerClick();
    testsupport::deliverPending();
    // The saved list had 6 user presets and Live held 3, so 3 rows are left.
    EXPECT_EQ (page->presetTable->getNumRows(), 3);
}

namespace
{
/** For its lifetime the folder `folder` is moved aside and a link that leads
    back to itself takes its place: nothing in it can be reached, and the
    system says so (a loop, which no permission gets past, so it keeps a
    test run as root out too). */
struct ScopedLoop
{
    // The folder is moved to "<name> aside", then a link with the folder's own name and a relative
    // target of that same name is made in its place, so resolving it leads back to itself.
    explicit ScopedLoop (const juce::File& f)
        : folder (f), aside (f.getSiblingFile (f.getFileName() + " aside"))
    {
        EXPECT_TRUE (folder.moveFileTo (aside));
        EXPECT_TRUE (juce::File::createSymbolicLink (folder, folder.getFileName(), false));
    }

    // The link must be removed first, since it holds the name the folder moves back to.
    ~ScopedLoop()
    {
        folder.deleteFile();
        aside.moveFileTo (folder);
    }

    // folder is the original path, a link while this lives; aside holds the real contents.
    juce::File folder, aside;
};

/** The page, the strip and the synth's own processor, whose loads read the
    preset files, over the scratch library. */
struct APresetThatCannotBeLoaded : ::testing::Test
{
    // Each case rebuilds everything over a freshly written scratch library, with the real
    // processor doing the loads.
    void SetUp() override
    {
        ScratchLibrary::write();
        processor = createAnalogPluginProcessor();
        // Waits for the default preset's start-up load to finish, so it cannot land in the middle
        // of a case and add a load or a report.
        pumpUntil ([this] { return ! processor->pendingDefaultPresetActive; });
        // 44100 Hz with 32-sample blocks, matching the buffer programChange passes.
        processor->prepareToPlay (44100.0, 32);
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *processor);
        page->setBounds (0, 0, 1000, 600);
        page->setVisible (true);
        strip = std::make_unique<KRPresetHeaderComp> (*processor);
        // told is cleared here because the loops call TearDown and SetUp many times on one fixture
        // object.
        told.clear();
        processor->setProblemReporter ([this] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
    }

    // The strip and page are built over the processor, so they are destroyed before it.
    void TearDown() override
    {
        strip.reset();
        page.reset();
        processor.reset();
    }

    // Sends a program change on MIDI channel 1 at sample 0 through one audio block, then calls
    // handleAudioThreadRequests directly so whatever the block asked for is handled before the
    // checks.
    void programChange (int program)
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
        processor->processBlock (buffer, midi);
        processor->handleAudioThreadRequests();
    }

    RightPanel& details() { return page->detailsColumn.panel; }

    std::unique_ptr<AnalogPluginProcessor> processor;
    std::unique_ptr<PresetBrowser> page;
    std::unique_ptr<KRPresetHeaderComp> strip;
    juce::StringArray told;
};
}

// Each case damages one preset file or its bank folder, reaches it by one road, and expects no
// current preset, one report with the file and the reason, and a details view that offers deletion
// only where deletion can work.
TEST_F (APresetThatCannotBeLoaded, IsDescribedWithWhyAndAUserPresetCanBeDeletedFromItsRow)
{
    using Self = APresetThatCannotBeLoaded;

    enum Damage
    {
        cut,
        text,
        otherDocument,
        unreadable,
        folder,         // its file became a folder (holding something of the player's)
        unreadableBank, // its bank folder may not be read
        loopingBank     // its bank folder became a link that leads back to itself
    };

    // Each road picks the named preset a different way; the Road enum below indexes this array in
    // the same order.
    const struct
    {
        const char* what;
        std::function<void (Self&, const juce::String& name, const juce::String& bank)> choose;
    } roads[] = {
        { "its row", [] (Self& t, const juce::String& name, const juce::String& bank) {
             t.page->leftPanel.exploreButton->triggerClick();
             testsupport::deliverPending();
             // Selecting the row in the explore list is the load.
             t.page->presetTable->table.selectRow (t.page->presetTable->getUserPresetIDByName (name, bank));
         } },
        { "the strip's next arrow", [] (Self& t, const juce::String& name, const juce::String& bank) {
             // Selects the preset one index before the target, so the next arrow steps onto it;
             // for a target at index 5, index 4 is selected first.
             t.processor->selectPreset ((float) t.processor->getPresetIndex (name, bank) - 1.0f, {}, {});
             t.strip->nextButton.triggerClick();
         } },
        { "the next arrow through the favourites", [] (Self& t, const juce::String&, const juce::String&) {
             // Ignores the name and bank: from Bass One the next favourite is Mine, and every case
             // on this road names Mine.
             t.processor->selectPreset (-1.0f, "Bass One", {});
             t.processor->favouritesOnly = true;
             t.strip->nextButton.triggerClick();
         } },
        { "a program change", [] (Self& t, const juce::String& name, const juce::String& bank) { t.programChange (t.processor->getPresetIndex (name, bank)); } },
        { "the preset menu", [] (Self& t, const juce::String& name, const juce::String& bank) {
             const auto items = t.processor->presetMenuItems();
             // Menu ids are a base plus a position: factory presets by their place among the
             // menu's factory names, user presets by their place among the user presets.
             const int id = bank.isEmpty() ? KRPresetHandler::factoryBase + items.factory.indexOf (name)
                                           : KRPresetHandler::userBase + t.processor->getIndexFromUserPresets (name, bank);
             t.processor->performPresetMenuChoice (id, items);
         } },
    };

    enum Road
    {
        row,
        next,
        favouritesNext,
        program,
        menu
    };

    const struct
    {
        Damage damage;
        Road road;
        const char* name;
        const char* bank;
    } cases[] = {
        { cut, row, "Mine", "User" },
        { text, next, "Mine", "User" },
        { otherDocument, favouritesNext, "Mine", "User" },
        { unreadable, program, "Mine", "User" },
        { unreadable, row, "Mine", "User" },
        { cut, menu, "Mine", "User" },
        { unreadable, favouritesNext, "Mine", "User" },
        { cut, row, "Lead Saw", "" },
        { unreadable, menu, "Lead Saw", "" },
        { folder, row, "Mine", "User" },
        { folder, favouritesNext, "Mine", "User" },
        { folder, program, "Lead Saw", "" },
        { unreadableBank, favouritesNext, "Mine", "User" },
        { unreadableBank, program, "Mine", "User" },
        { unreadableBank, row, "Stage", "Live" },
        { unreadableBank, menu, "Stage", "Live" },
        { loopingBank, favouritesNext, "Mine", "User" },
        { loopingBank, row, "Stage", "Live" },
    };

    for (const auto& c : cases)
    {
        // Indexed by Damage, so the order here must match the enum's.
        const char* damages[] = { "cut short", "plain text", "another document", "not readable", "a folder", "in a bank that is not readable",
                                  "in a bank whose folder loops" };
        SCOPED_TRACE (juce::String (c.name) + ", " + damages[c.damage] + ", chosen by " + roads[c.road].what);
        TearDown();
        SetUp();

        // The path is read before any damage, while the record and its file still match.
        const juce::File file (processor->getPresetFromAllPresets (c.name, c.bank).filePath);
        const bool userPreset = juce::String (c.bank).isNotEmpty();
        // These hold a lock or loop for the rest of the case; resetting them puts the file or bank
        // back.
        std::unique_ptr<testsupport::ScopedUnreadable> locked;
        std::unique_ptr<ScopedLoop> looped;

        switch (c.damage)
        {
            // Dropping the last 20 characters leaves the start of a real preset but cuts its end
            // off.
            case cut: file.replaceWithText (file.loadFileAsString().dropLastCharacters (20)); break;
            case text: file.replaceWithText ("Pad, warm, slow attack\n"); break;
            case otherDocument: file.replaceWithText ("<html><body>Mine</body></html>"); break;
            case unreadable: locked = std::make_unique<testsupport::ScopedUnreadable> (file); break;
            case folder:
                // The file is replaced by a folder that holds a file, so deleting it would remove
                // something that is not a preset.
                ASSERT_TRUE (file.deleteFile() && file.getChildFile ("notes.txt").create());
                break;
            // The bank folder is locked rather than the file, so the file itself cannot be
            // reached.
            case unreadableBank: locked = std::make_unique<testsupport::ScopedUnreadable> (file.getParentDirectory()); break;
            case loopingBank: looped = std::make_unique<ScopedLoop> (file.getParentDirectory()); break;
        }

        // Where the lock has no effect, the case cannot show what it tests and is skipped.
        if (locked != nullptr && ! locked->active)
        {
            std::cout << "[  SKIPPED ] this file system lets every file be read\n";
            continue;
        }

        // Damaged means the contents are wrong; the other damages are about reaching the file.
        const bool damaged = c.damage == cut || c.damage == text || c.damage == otherDocument;
        const auto why = damaged                 ? juce::String ("is damaged or is not a preset")
                       : c.damage == folder      ? juce::String ("is a folder, not a preset file")
                       : c.damage == loopingBank ? juce::String ("could not be read: too many levels of symbolic links")
                                                 : juce::String ("could not be read: permission denied");
        // A folder may hold anything, and a bank that cannot be reached
        // cannot be written either: neither is offered for deletion.
        const bool deletable = userPreset && (damaged || c.damage == unreadable);

        // The load is tried through the chosen road, and any deferred work runs before the checks.
        roads[c.road].choose (*this, c.name, c.bank);
        testsupport::deliverPending();

        EXPECT_FALSE (processor->hasCurrentPreset());
        EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");
        EXPECT_TRUE (told[0].contains ("its file \"" + file.getFileName() + "\" " + why + ".")) << told[0];
        // Only contents damage is called damaged; a lock or a folder must not be.
        EXPECT_EQ (told[0].contains ("damaged"), damaged) << "called damaged: " << told[0];

        EXPECT_EQ (details().nameLabel->getText(), juce::String (c.name));
        EXPECT_EQ (details().designerLabel->getText(), "Could not be loaded");
        EXPECT_EQ (details().descriptionLabel->getText(), "Its file \"" + file.getFileName() + "\" " + why + ".");
        EXPECT_FALSE (details().loadButton->isVisible());
        EXPECT_TRUE (details().saveAsButton->isVisible());
        EXPECT_EQ (details().deleteButton->isVisible(), deletable) << "offered to delete what it cannot delete";
        // No row stays selected, since a selected row would try the load again.
        EXPECT_EQ (page->presetTable->table.getNumSelectedRows(), 0) << "a selected row would load it again";

        // Factory presets end here, as they are never offered for deletion.
        if (! userPreset)
            continue;

        const bool wasFavourite = processor->isInFavouritesList (c.name, c.bank);
        const int loads = told.size();
        // The saved list must still show the preset after the failed load.
        page->leftPanel.savedButton->triggerClick();
        testsupport::deliverPending();
        if (page->presetTable->getUserPresetIDByName (c.name, c.bank) < 0)
        {
            ADD_FAILURE() << "taken off the list";
            continue;
        }

        // Mine is the scratch library's one favourite among the presets used here; the failed load
        // must not take it off.
        EXPECT_EQ (wasFavourite, juce::String (c.name) == "Mine") << "taken off the favourites";

        // Folders and unreachable banks: the refusal is checked by asking for the deletion
        // directly.
        if (! deletable)
        {
            // Asked all the same (the disk changed while the question was
            // open): nothing is deleted or taken off, and the player is told why.
            EXPECT_FALSE (details().deletePreset (details().shownPreset));
            EXPECT_EQ (told.size(), loads + 1) << told.joinIntoString ("\n");
            EXPECT_TRUE (told[loads].startsWith ("Delete Preset: The preset \"" + juce::String (c.name) + "\" in the bank \""
                                                 + c.bank + "\" was not deleted: "))
                << told[loads];
            // For a bank, the reason is reworded from "could not be read: " to "could not be
            // reached: ", for example "could not be reached: permission denied".
            const auto whyNot = c.damage == folder ? juce::String ("is a folder, not a preset file")
                                                   : "could not be reached: " + why.fromFirstOccurrenceOf ("could not be read: ", false, false);
            EXPECT_TRUE (told[loads].contains (whyNot)) << told[loads];
            // The lock and loop are lifted first so the file can be looked at again.
            locked.reset();
            looped.reset();
            EXPECT_TRUE (c.damage == folder ? file.getChildFile ("notes.txt").existsAsFile() : file.existsAsFile());
            EXPECT_GE (page->presetTable->getUserPresetIDByName (c.name, c.bank), 0);
            EXPECT_EQ (processor->isInFavouritesList (c.name, c.bank), wasFavourite);
            continue;
        }

        locked.reset();
        // After a successful deletion there is no new report, and nothing is left on disk, in the
        // store, in the list or among the favourites.
        EXPECT_TRUE (details().deletePreset (details().shownPreset));
        testsupport::deliverPending();

        EXPECT_FALSE (file.exists());
        EXPECT_EQ (processor->getPresetFromAllPresets (c.name, c.bank).name, juce::String());
        EXPECT_EQ (page->presetTable->getUserPresetIDByName (c.name, c.bank), -1) << "its row is still there";
        EXPECT_FALSE (processor->isInFavouritesList (c.name, c.bank));
        if (wasFavourite)
        {
            // The favourites file holds a preset's name followed by "|", so that string must be
            // gone from it.
            EXPECT_FALSE (ScratchLibrary::applicationFolder().getChildFile ("Presets/Favorites").loadFileAsString().contains (juce::String (c.name) + "|"));
        }
        EXPECT_EQ (told.size(), loads) << told.joinIntoString ("\n");
        EXPECT_FALSE (processor->hasCurrentPreset());
        EXPECT_EQ (details().nameLabel->getText(), "") << "the deleted preset is still described";
        EXPECT_FALSE (details().deleteButton->isVisible());
    }
}

namespace
{
using AStepAfterADeletion = APresetThatCannotBeLoaded;
}

// Charlie, or its whole bank, goes while no preset is current, then one arrow step must land next
// to where Charlie was, also after the state has been saved and restored into a new processor.
TEST_F (AStepAfterADeletion, GoesOnFromTheDeletedPresetsPlaceAlsoAfterAQuitAndAStart)
{
    // Head (bank Aaa), then Lima, Charlie, Delta, Echo (bank Steps), then
    // Tail (bank Zed), in the order they were saved.
    const juce::StringArray steps { "Lima", "Charlie", "Delta", "Echo" };

    enum Before
    {
        damagedDeleted,       // Charlie damaged, stepped onto from Lima, then deleted from its details
        namedDeleted,         // Charlie loaded, then deleted from its details
        namedDeletedThenLima, // the same, then Lima deleted too, while no preset is named
        bankDeleted,          // Charlie loaded, then its whole bank deleted
        damaged               // Charlie damaged, stepped onto from Lima, and left listed
    };

    const char* befores[] = { "the damaged Charlie deleted", "the current Charlie deleted", "the current Charlie and then Lima deleted",
                              "the bank of the current Charlie deleted", "the damaged Charlie" };

    // All of the Steps presets are favourites, listed here out of order.
    const std::vector<const char*> favourites { "Echo", "Lima", "Charlie", "Delta" };
    const std::vector<const char*> noFavourites;

    // A step of +1 uses the next arrow and -1 the previous one.
    const struct
    {
        Before before;
        bool restart;                               // a quit and a start between the deletion and the step
        const std::vector<const char*>& favourites; // favourites-only stepping when any
        int step;
        const char* reached;
        const char* reachedBank;
    } cases[] = {
        { damagedDeleted, false, noFavourites, +1, "Delta", "Steps" },
        { damagedDeleted, false, noFavourites, -1, "Lima", "Steps" },
        { namedDeleted, false, noFavourites, +1, "Delta", "Steps" },
        { namedDeleted, false, noFavourites, -1, "Lima", "Steps" },
        { namedDeletedThenLima, false, noFavourites, +1, "Delta", "Steps" },
        { bankDeleted, false, noFavourites, +1, "Tail", "Zed" },
        { damagedDeleted, false, favourites, +1, "Delta", "Steps" },
        { namedDeleted, false, favourites, +1, "Delta", "Steps" },
        { namedDeleted, false, favourites, -1, "Lima", "Steps" },
        { namedDeletedThenLima, false, favourites, +1, "Delta", "Steps" },
        { namedDeletedThenLima, false, favourites, -1, "Echo", "Steps" },
        { damaged, true, noFavourites, +1, "Delta", "Steps" },
        { damaged, true, noFavourites, -1, "Lima", "Steps" },
        { damaged, true, favourites, +1, "Delta", "Steps" },
        { damagedDeleted, true, noFavourites, +1, "Delta", "Steps" },
        { namedDeleted, true, noFavourites, +1, "Delta", "Steps" },
        { namedDeleted, true, noFavourites, -1, "Lima", "Steps" },
        { namedDeletedThenLima, true, noFavourites, -1, "Head", "Aaa" },
        { bankDeleted, true, noFavourites, +1, "Tail", "Zed" },
        { bankDeleted, true, noFavourites, -1, "Head", "Aaa" },
        { namedDeleted, true, favourites, +1, "Delta", "Steps" },
        { namedDeleted, true, favourites, -1, "Lima", "Steps" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (befores[c.before]) + (c.restart ? ", a quit and a start" : "")
                      + (c.favourites.empty() ? "" : ", favourites only") + ", then a step of " + juce::String (c.step));
        // A row whose set-up fails ends there, and the next row still runs.
        [&] {
            TearDown();
            SetUp();

            // Saves a record through the processor with just a name, a bank and the "User"
            // category; the save order sets the order the arrows step through.
            const auto save = [this] (const juce::String& name, const juce::String& bank) {
                preset record;
                record.name = name;
                record.bank = bank;
                record.category = "User";
                processor->savePreset (record);
            };

            save ("Head", "Aaa");
            for (const auto& name : steps)
                save (name, "Steps");
            save ("Tail", "Zed");

            for (const auto* name : c.favourites)
                processor->AddToFavourites (name, "Steps");
            // Favourites-only stepping is on only when this case lists favourites.
            processor->favouritesOnly = ! c.favourites.empty();

            const auto charlie = ScratchLibrary::userPresets().getChildFile ("Steps/Charlie.Velmora");
            const bool damage = c.before == damagedDeleted || c.before == damaged;

            if (damage)
            {
                // Keeping only the first 200 characters leaves the file damaged, so the step from
                // Lima onto Charlie fails to load.
                charlie.replaceWithText (charlie.loadFileAsString().substring (0, 200));
                processor->selectPreset (-1.0f, "Lima", "Steps");
                strip->nextButton.triggerClick();
            }
            else
            {
                processor->selectPreset (-1.0f, "Charlie", "Steps");
            }
            testsupport::deliverPending();
            // A damaged Charlie gives exactly one report and no current name; a loaded Charlie
            // gives no report.
            ASSERT_EQ (told.size(), damage ? 1 : 0);
            ASSERT_EQ (processor->getPresetName(), damage ? "" : "Charlie");

            if (c.before == bankDeleted)
            {
                ASSERT_TRUE (page->banksList.banks.deleteBank ("Steps"));
            }
            else if (c.before != damaged)
            {
                // The details still describe Charlie even when its load failed, so it can be
                // deleted from there.
                ASSERT_EQ (details().shownPreset.name, "Charlie");
                ASSERT_TRUE (details().deletePreset (details().shownPreset));

                if (c.before == namedDeletedThenLima)
                {
                    // Lima is deleted while no preset is current, so only the remembered place is
                    // left to step from.
                    ASSERT_TRUE (details().deletePreset (processor->getPresetFromAllPresets ("Lima", "Steps")));
                }
            }
            testsupport::deliverPending();
            // Every Before leaves no current preset, so the step has to go by the remembered
            // place.
            ASSERT_FALSE (processor->hasCurrentPreset());

            if (c.restart)
            {
                // The program quits (its state kept as the standalone keeps
                // it) and starts again: a new scan, then the state restored.
                juce::MemoryBlock state;
                // The processor's state is saved, the processor is destroyed, and a new one is
                // created from that state; handleAsyncUpdate is called directly so its deferred
                // work runs at once.
                processor->getStateInformation (state);
                TearDown();
                processor = createAnalogPluginProcessor();
                processor->setStateInformation (state.getData(), (int) state.getSize());
                processor->handleAsyncUpdate();
                page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *processor);
                page->setBounds (0, 0, 1000, 600);
                page->setVisible (true);
                strip = std::make_unique<KRPresetHeaderComp> (*processor);
                processor->setProblemReporter ([this] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
                // favouritesOnly is set again on the new processor, as it was on the first.
                processor->favouritesOnly = ! c.favourites.empty();
                // The restored state must not name a preset again.
                ASSERT_FALSE (processor->hasCurrentPreset());
            }

            const int toldBefore = told.size();
            auto& arrow = c.step > 0 ? strip->nextButton : strip->previousButton;
            arrow.triggerClick();
            testsupport::deliverPending();

            EXPECT_EQ (processor->getPresetName(), juce::String (c.reached));
            EXPECT_EQ (processor->getPresetBank(), juce::String (c.reachedBank));
            // The step lands on a loadable preset, so it adds no report.
            EXPECT_EQ (told.size(), toldBefore) << told.joinIntoString ("\n");
        }();
    }
}
