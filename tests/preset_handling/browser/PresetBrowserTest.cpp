// The browser page: layout, centre views, the left column's lists, clicks on
// the table and following the store.

#include "BrowserFixture.h"

#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SearchHelper.h"
#include "rui_components/KRConstants.h"
#include "support/ScopedUnreadable.h"

using namespace browsertest;

namespace
{
// Builds a PresetBrowser at 1000x600 on the fixture's store and checks it through its public
// members. The checks cover the bounds of each part, which centre view shows, the list mode set
// from the left column, clicks on table rows, and how the page follows the store. Clicks and store
// changes reach the page through pending messages, so most steps call pump before checking. The
// store records loads, browser show and hide requests, and reported problems, which the tests
// compare before and after each action. Some tests rebuild the store over a prepared library, with
// unreadable banks or deleted preset files, and then build the page again.
struct BrowserPage : BrowserTest
{
    void SetUp() override
    {
        BrowserTest::SetUp();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        page->setBounds (0, 0, 1000, 600);
        // The page is visible from the start, because it follows the current preset only while
        // visible.
        page->setVisible (true);
    }

    static void pump() { testsupport::deliverPending(); }

    // Lists every centre view that is visible, so a test can insist on exactly one. Two views at
    // once would read, e.g., 'table,types'.
    juce::String visibleView() const
    {
        juce::StringArray shown;
        if (page->presetTable->isVisible()) shown.add ("table");
        if (page->typesList.isVisible()) shown.add ("types");
        if (page->optionViewport.isVisible()) shown.add ("options");
        if (page->banksList.isVisible()) shown.add ("banks");
        return shown.joinIntoString (",");
    }

    std::unique_ptr<PresetBrowser> page;
};
}

TEST_F (BrowserPage, LaysOutThreeColumnsWithTheSearchRowAboveTheCentre)
{
    // At width 500 the side columns are 100 wide and the centre is 300, with one pixel between
    // each pair.
    page->setBounds (0, 0, 500, 300);

    EXPECT_EQ (page->leftPanel.getBounds(), juce::Rectangle<int> (0, 0, 100, 300));
    EXPECT_EQ (page->centreBackground.getBounds(), juce::Rectangle<int> (101, 0, 300, 300));
    EXPECT_EQ (page->detailsColumn.getBounds(), juce::Rectangle<int> (402, 0, 100, 300));
    EXPECT_EQ (page->searchFrame->getBounds(), juce::Rectangle<int> (110, 10, 150, 24));
    EXPECT_EQ (page->searchBox.getBounds(), juce::Rectangle<int> (110, 10, 150, 24));
    EXPECT_EQ (page->clearButton->getBounds(), juce::Rectangle<int> (258, 10, 0, 24));
    EXPECT_EQ (page->typeButton->getBounds(), juce::Rectangle<int> (265, 10, 56, 26));
    EXPECT_EQ (page->styleButton->getBounds(), juce::Rectangle<int> (321, 10, 56, 26));
    EXPECT_EQ (page->bankButton->getBounds(), juce::Rectangle<int> (377, 10, 56, 26));
    EXPECT_EQ (page->showResultsButton->getBounds(), juce::Rectangle<int> (435, 11, 85, 21));
    EXPECT_EQ (page->countLabel->getBounds(), juce::Rectangle<int> (437, 9, 60, 24));
    EXPECT_EQ (page->typesList.getBounds(), juce::Rectangle<int> (105, 50, 290, 250));
    EXPECT_EQ (page->presetTable->getBounds(), juce::Rectangle<int> (94, 39, 314, 255));
    EXPECT_EQ (page->searchFont.getHeight(), 16.0f);
}

TEST_F (BrowserPage, TheTypeStyleAndBankButtonsChooseOneCentreView)
{
    struct Step
    {
        KRImageButton* button;
        const char* view;
    };
    // Each button toggles its own view, and a second click on the button that is on returns to the
    // table. One of the three buttons is on while a view other than the table shows, and none is
    // on while the table shows.
    const Step steps[] = {
        { page->typeButton.get(), "types" },
        { page->styleButton.get(), "options" },
        { page->bankButton.get(), "banks" },
        { page->bankButton.get(), "table" }, // clicked again: back to the table
        { page->styleButton.get(), "options" },
        { page->styleButton.get(), "table" },
    };

    for (const auto& step : steps)
    {
        step.button->triggerClick();
        pump();

        EXPECT_EQ (visibleView(), step.view) << step.button->getName();
        // Summing the bools counts how many of the three buttons are on.
        const int on = (int) page->typeButton->getToggleState() + (int) page->styleButton->getToggleState()
                     + (int) page->bankButton->getToggleState();
        EXPECT_EQ (on, juce::String (step.view) == "table" ? 0 : 1);
    }

    // The last step left the table showing, so the count label is back and the show-results button
    // hidden. 10 is the size of the whole fixture library.
    EXPECT_TRUE (page->countLabel->isVisible());
    EXPECT_FALSE (page->showResultsButton->isVisible());
    EXPECT_EQ (page->countLabel->getText(), "10 Presets");
}

TEST_F (BrowserPage, TheLeftColumnChoosesTheListAndTheListMode)
{
    struct Step
    {
        KRTextButton* button;
        int mode;
        const char* view;
        int rows;
    };
    // The list modes are saved 1, liked 2, banks 5 and explore 0. The bank list has no preset
    // count, so rows -1 skips that check. Saved lists 6 presets, liked 2, and explore all 10.
    const Step steps[] = {
        { page->leftPanel.savedButton.get(), 1, "table", 6 },
        { page->leftPanel.likedButton.get(), 2, "table", 2 },
        { page->leftPanel.banksButton.get(), 5, "banks", -1 },
        { page->leftPanel.exploreButton.get(), 0, "table", 10 },
    };

    for (const auto& step : steps)
    {
        step.button->triggerClick();
        pump();

        EXPECT_EQ (page->listMode, step.mode) << step.button->getName();
        EXPECT_EQ (visibleView(), step.view) << step.button->getName();
        EXPECT_TRUE (step.button->getToggleState());

        if (step.rows >= 0)
        {
            EXPECT_EQ (page->countLabel->getText(), juce::String (step.rows) + " Presets");
        }
    }

    // A bank thumbnail lists its bank; the factory thumbnail the factory presets.
    page->leftPanel.banksButton->triggerClick();
    pump();
    auto& banks = page->banksList.banks;
    // The fixture library gives three bank thumbnails.
    ASSERT_EQ (banks.bankButtons.size(), 3u);
    banks.bankButtons[1]->triggerClick();
    pump();
    EXPECT_EQ (page->listMode, 4);
    // Mode 4 lists one bank. The expected count is the size of the bankMap entry named by the
    // clicked thumbnail.
    EXPECT_EQ (page->countLabel->getText(), juce::String (store->bankMap[banks.bankButtons[1]->getName()].size()) + " Presets");

    page->leftPanel.banksButton->triggerClick();
    pump();
    banks.factoryButton->triggerClick();
    pump();
    // Mode 3 is the factory list, which holds 4 presets.
    EXPECT_EQ (page->listMode, 3);
    EXPECT_EQ (page->countLabel->getText(), "4 Presets");

    // The headings never react.
    bool self = true, children = true;
    // getInterceptsMouseClicks sets both flags, and both start true, so a false result comes from
    // the call itself.
    page->leftPanel.libraryButton->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    EXPECT_FALSE (page->leftPanel.libraryButton->getToggleState());
}

TEST_F (BrowserPage, EveryPageHasARadioGroupOfItsOwn)
{
    // The first page built here takes ziBrowserRadioGrpID, and each page after it the next number.
    const int next = rui_components::KRConstants::ziBrowserRadioGrpID;
    PresetBrowser second ("PRESETS BROWSER", *store), third ("PRESETS BROWSER", *store);

    EXPECT_EQ (second.leftPanel.radioGroupId, next);
    EXPECT_EQ (third.leftPanel.radioGroupId, next + 1);
    EXPECT_EQ (second.leftPanel.exploreButton->getRadioGroupId(), next);
}

TEST_F (BrowserPage, AClickLoadsAnotherPresetButNotTheLoadedOneAndADoubleClickLoadsAndHides)
{
    store->selectPreset (-1.0f, "Drone", "Live");
    pump();
    // loads counts the loads so far, and the later checks compare against it.
    const int loads = store->loadedFiles.size();

    // The loaded preset again: nothing. "drone" differs only in case: a
    // preset of its own, loaded.
    page->onCellClicked (0, 2, "Drone", "Live");
    EXPECT_EQ (store->loadedFiles.size(), loads);

    page->onCellClicked (0, 2, "drone", "Live");
    EXPECT_EQ (store->loadedFiles.size(), loads + 1);
    // The path is the user presets folder, then the bank folder, then the name with the .Velmora
    // extension.
    EXPECT_EQ (store->lastLoaded(), ScratchLibrary::userPresets().getChildFile ("Live/drone.Velmora").getFullPathName());
    EXPECT_EQ (page->detailsColumn.panel.shownPreset.name, "drone");

    // A double click loads even the preset already loaded, then asks the store to hide the browser
    // (false).
    page->cellDoubleClicked (0, 2, "drone", "Live");
    EXPECT_EQ (store->loadedFiles.size(), loads + 2) << "loaded again";
    EXPECT_EQ (store->browserRequests, juce::Array<bool> (false)) << "and the page hidden";

    // A row whose preset has gone loads nothing, not even an empty path.
    page->onCellClicked (0, 2, "Gone", "User");
    page->cellDoubleClicked (0, 2, "Gone", "User");
    // Neither click on the missing preset added a load.
    EXPECT_EQ (store->loadedFiles.size(), loads + 2);
}

TEST_F (BrowserPage, FollowsTheCurrentPresetWhileVisibleAndCatchesUpWhenShown)
{
    // The table is filled with all presets, so the current preset has a row to select.
    page->presetTable->updateDataToDisplay (TableListBoxComp::allPresets);
    store->selectPreset (-1.0f, "Stage", "Live");
    pump();

    EXPECT_EQ (page->presetTable->table.getSelectedRow(), page->presetTable->getUserPresetIDByName ("Stage", "Live"));
    EXPECT_EQ (page->detailsColumn.panel.nameLabel->getText(), "Stage");

    page->setVisible (false);
    store->selectPreset (-1.0f, "Solo", "Other");
    pump();
    EXPECT_EQ (page->detailsColumn.panel.nameLabel->getText(), "Stage") << "nothing while hidden";

    page->setVisible (true);
    // The catch-up comes from updateUIAfterLoad, run once the page is visible again.
    page->updateUIAfterLoad();
    EXPECT_EQ (page->detailsColumn.panel.nameLabel->getText(), "Solo");
}

TEST_F (BrowserPage, AFavouriteChangeRefreshesTheFavouritesListEvenMadeWhileHidden)
{
    page->leftPanel.likedButton->triggerClick();
    pump();
    // The fixture gives two favourites.
    EXPECT_EQ (page->presetTable->getNumRows(), 2);

    store->RevomeFromFavourites ("Mine", "User");
    pump();
    EXPECT_EQ (page->presetTable->getNumRows(), 1);

    page->setVisible (false);
    store->AddToFavourites ("Stage", "Live");
    // An empty bank names a factory preset.
    store->AddToFavourites ("Alpha Pad", {});
    pump();
    page->setVisible (true);
    // One favourite is left and two are added while the page is hidden, giving 3 rows once it
    // shows.
    EXPECT_EQ (page->presetTable->getNumRows(), 3);
}

TEST_F (BrowserPage, ANewPageStartsWithNoFilterOptionsItDoesNotShow)
{
    const FilterOption pad { FilterFamily::type, "Pad" };
    page->optionChipToggled (pad, true);
    // Toggling a chip on records its option in the store's shared search helper.
    EXPECT_EQ (store->searchHelper->chosenOptions, juce::Array<FilterOption> (pad));

    PresetBrowser newPage ("PRESETS BROWSER", *store);
    // Building another page clears the helper's chosen options and results, matching the new
    // page's empty chip list.
    EXPECT_TRUE (store->searchHelper->chosenOptions.isEmpty());
    EXPECT_TRUE (store->searchHelper->searchResults.isEmpty());
    EXPECT_TRUE (newPage.chips.isEmpty());
}

TEST_F (BrowserPage, AFavouriteWhosePresetIsGoneShowsAsMissingAndAClickSaysSo)
{
    // A favourite kept from a file of favourites whose preset is no longer there.
    store->AddToFavourites ("Gone", "User");
    page->leftPanel.likedButton->triggerClick();
    pump();

    auto& table = *page->presetTable;
    // Gone has a row although its preset is not in the library, and its type column reads Missing.
    const int row = table.getUserPresetIDByName ("Gone", "User");
    ASSERT_GE (row, 0);
    EXPECT_EQ (table.getAttributeNameForColumnId (row, 2), "Gone");
    EXPECT_EQ (table.getAttributeNameForColumnId (row, 3), "Missing");
    EXPECT_EQ (table.getAttributeNameForColumnId (table.getUserPresetIDByName ("Mine", "User"), 3), "Pad");

    // A click (and a double click) loads nothing and says why, in the details.
    const int loads = store->loadedFiles.size();
    // A one-click mouse event with no modifiers, handed straight to cellClicked and
    // cellDoubleClicked, so no real mouse is needed.
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                         &table, &table, juce::Time(), {}, juce::Time(), 1, false);
    table.table.selectRow (row);
    table.cellClicked (row, 2, event);
    table.cellDoubleClicked (row, 2, event);
    pump();

    auto& details = page->detailsColumn.panel;
    EXPECT_EQ (store->loadedFiles.size(), loads);
    EXPECT_TRUE (store->browserRequests.isEmpty()) << "the page stays";
    EXPECT_EQ (details.nameLabel->getText(), "Gone");
    EXPECT_TRUE (details.descriptionLabel->getText().contains ("is gone")) << details.descriptionLabel->getText();
    EXPECT_FALSE (details.loadButton->isVisible());
    EXPECT_FALSE (details.deleteButton->isVisible());

    // Its heart still takes it out of the list.
    store->RevomeFromFavourites ("Gone", "User");
    pump();
    // -1 means the table has no row for that name and bank.
    EXPECT_EQ (table.getUserPresetIDByName ("Gone", "User"), -1);
}

TEST_F (BrowserPage, ABankTheStartCannotReadIsListedAndSaidAndNothingOfItIsTakenOff)
{
    // Two banks are made unreadable: User, which holds Mine, and an empty Locked folder.
    const auto user = ScratchLibrary::userPresets().getChildFile ("User");
    const auto lockedEmpty = ScratchLibrary::userPresets().getChildFile ("Locked");
    ASSERT_TRUE (lockedEmpty.createDirectory());
    const auto favourites = ScratchLibrary::applicationFolder().getChildFile ("Presets/Favorites");
    const auto favouritesBefore = favourites.loadFileAsString();
    juce::StringArray told;

    {
        testsupport::ScopedUnreadable lockedUser (user), locked (lockedEmpty);
        // On a file system where a folder cannot be locked, active is false and the test skips
        // rather than check nothing.
        if (! lockedUser.active || ! locked.active)
            GTEST_SKIP() << "this file system lets every folder be read";

        // The page and the store are rebuilt, so that the start meets the locked folders.
        page.reset();
        store = std::make_unique<RecordingStore>();
        store->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
        store->initializePresetsInfo(); // a start

        EXPECT_TRUE (store->bankNames.contains ("User"));
        EXPECT_TRUE (store->bankNames.contains ("Locked")) << "an empty-looking folder was tidied away";
        EXPECT_EQ (store->getPresetFromAllPresets ("Mine", "User").name, "");
        // One report for each unreadable bank. A case-sensitive sort puts the Locked message first
        // and the User message second.
        ASSERT_EQ (told.size(), 2) << told.joinIntoString ("\n");
        told.sort (false);
        EXPECT_EQ (told[1], "Preset Library: The bank \"User\" could not be read: permission denied. Its presets are not listed, and "
                            "its favourites are kept. They are listed at the next start at which the bank can be read.");

        // Its favourite is kept, and says why it is not listed.
        EXPECT_TRUE (store->isInFavouritesList ("Mine", "User"));
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        page->setBounds (0, 0, 1000, 600);
        page->setVisible (true);
        page->leftPanel.likedButton->triggerClick();
        pump();
        // Row -1: the click names the preset by name and bank, not by a table row.
        page->onCellClicked (-1, 2, "Mine", "User");
        auto& details = page->detailsColumn.panel;
        EXPECT_EQ (details.nameLabel->getText(), "Mine");
        EXPECT_EQ (details.descriptionLabel->getText(),
                   "Its bank \"User\" could not be read: permission denied. It is listed again at a start at which the bank can be read.");
        EXPECT_FALSE (details.deleteButton->isVisible());

        page.reset();
        store.reset(); // the end of the run writes the favourites
    }

    // The favourites file is exactly as before, Mine's file still exists, and the empty locked
    // folder was not removed.
    EXPECT_EQ (favourites.loadFileAsString(), favouritesBefore);
    EXPECT_TRUE (user.getChildFile ("Mine.Velmora").existsAsFile());
    EXPECT_TRUE (lockedEmpty.isDirectory());
}

TEST_F (BrowserPage, APresetWhoseLoadFindsItsFileGoneLeavesTheListButAFavouriteOfItStaysAsMissing)
{
    // The explore list drops a row whose file is gone, while the favourites list keeps it and
    // marks it missing.
    const struct
    {
        juce::Button* list;
        const char* name;
        const char* bank;
        bool staysAsMissing;
    } cases[] = {
        { page->leftPanel.exploreButton.get(), "Stage", "Live", false },
        { page->leftPanel.likedButton.get(), "Mine", "User", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.list->triggerClick();
        pump();
        auto& table = *page->presetTable;
        const int rows = table.getNumRows();
        const int row = table.getUserPresetIDByName (c.name, c.bank);
        ASSERT_GE (row, 0);
        ASSERT_TRUE (juce::File (table.rows[row].filePath).deleteFile()); // by a file manager, while the program runs

        table.table.selectRow (row); // a press on the row
        pump();

        // The load failed, so the store names no current preset.
        EXPECT_EQ (store->getPresetName(), "");
        EXPECT_EQ (table.getUserPresetIDByName (c.name, c.bank) >= 0, c.staysAsMissing) << "the row of a file that is gone";
        EXPECT_EQ (table.getNumRows(), c.staysAsMissing ? rows : rows - 1);
        EXPECT_EQ (page->countLabel->getText(), juce::String (table.getNumRows()) + " Presets");
        // The selection is cleared in both cases, so no missing or removed row stays selected.
        EXPECT_EQ (table.table.getNumSelectedRows(), 0);
        if (c.staysAsMissing)
        {
            EXPECT_TRUE (table.isMissing (table.getUserPresetIDByName (c.name, c.bank)));
        }
    }
}

TEST_F (BrowserPage, PressingMyBanksLeavesTheTableAndItsCountToTheListThatWentOff)
{
    // "Explore" is on; the factory list comes from the bank list, so
    // "Explore" stays on until "My Banks" switches it off.
    click (*page->bankButton, { 5, 5 });
    click (*page->banksList.banks.factoryButton, { 5, 5 });
    pump();
    // The factory list comes from clicking the factory thumbnail in the bank view.
    ASSERT_EQ (page->presetTable->listMode, TableListBoxComp::factoryPresets);
    ASSERT_EQ (page->countLabel->getText(), "4 Presets");
    ASSERT_TRUE (page->leftPanel.exploreButton->getToggleState());

    click (*page->leftPanel.banksButton, { 5, 5 });
    pump();

    EXPECT_FALSE (page->leftPanel.exploreButton->getToggleState());
    EXPECT_EQ (page->listMode, TableListBoxComp::bankList);
    EXPECT_EQ (visibleView(), "banks");
    EXPECT_EQ (page->presetTable->listMode, TableListBoxComp::factoryPresets) << "\"Explore\" going off lists nothing";
    // The count still reads the factory list's 4 presets.
    EXPECT_EQ (page->countLabel->getText(), "4 Presets");
}

TEST_F (BrowserPage, TheCountReadsTheRowsShownInTheRightNumberAsStarsAreTakenOut)
{
    click (*page->leftPanel.likedButton, { 5, 5 });
    pump();
    auto& table = *page->presetTable;
    ASSERT_EQ (page->countLabel->getText(), "2 Presets");

    // Each pass clicks the heart in the first row of column 1. Two favourites become one, then
    // none, and the count goes from "1 Preset" in the singular to "0 Presets".
    for (const auto* expected : { "1 Preset", "0 Presets" })
    {
        auto* cell = dynamic_cast<TableListBoxComp::FavouriteColumnCustomComponent*> (table.table.getCellComponent (1, 0));
        ASSERT_NE (cell, nullptr);
        click (*cell->favouriteButton, { 5, 5 });
        pump();

        EXPECT_EQ (page->countLabel->getText(), expected);
        // The number in the label is the table's row count.
        EXPECT_EQ (page->countLabel->getText().getIntValue(), table.getNumRows());
    }

    // A star given while the page is hidden is counted when it shows again.
    page->setVisible (false);
    store->AddToFavourites ("Stage", "Live");
    pump();
    page->setVisible (true);
    // The one star given while hidden is counted when the page shows, in the singular.
    EXPECT_EQ (page->countLabel->getText(), "1 Preset");
}
