// The preset table: lists by mode, sorting, favourites and how rows are
// reported.

#include "BrowserFixture.h"

#include "preset_handling/browser/SearchHelper.h"
#include "preset_handling/browser/TableListBoxComp.h"

using namespace browsertest;

namespace
{
// Turns each listener call into one string, "click <column> <name>|<bank>" or "double <column>
// <name>|<bank>", so a test can check the exact order of reports with a single StringArray
// comparison.
struct Reports : TableListBoxComp::Listener
{
    void onCellClicked (int, int columnId, const juce::String& name, const juce::String& bank) override
    {
        calls.add ("click " + juce::String (columnId) + " " + name + "|" + bank);
    }

    void cellDoubleClicked (int, int columnId, const juce::String& name, const juce::String& bank) override
    {
        calls.add ("double " + juce::String (columnId) + " " + name + "|" + bank);
    }

    juce::StringArray calls;
};

// Each test gets a fresh table over the fixture's store. The table is 600 by 500 so the row height
// and bounds checks have a known size, and it has the Reports listener attached.
struct PresetTable : BrowserTest
{
    void SetUp() override
    {
        BrowserTest::SetUp();
        table = std::make_unique<TableListBoxComp> (*store);
        table->setBounds (0, 0, 600, 500);
        table->addListener (&reports);
    }

    // Detaches the listener before the fixture's members are destroyed.
    void TearDown() override { table->removeListener (&reports); }

    // Returns one "name|bank" key per row, in the table's current order. A factory preset has an
    // empty bank, so its key ends in the separator, as "Alpha Pad|".
    juce::StringArray rowKeys() const
    {
        juce::StringArray keys;
        for (const auto& p : table->rows)
            keys.add (p.name + "|" + p.bank);
        return keys;
    }

    Reports reports;
    std::unique_ptr<TableListBoxComp> table;
};
}

TEST_F (PresetTable, ListsOneListOfTheStoreForEachMode)
{
    // The selectedBank mode lists the store's selectedBank, and the searchResults mode lists the
    // search helper's results, so both are set before any mode is shown.
    store->selectedBank = "Live";
    store->searchHelper->searchResults.add (store->getPresetFromAllPresets ("Solo", "Other"));

    struct Case
    {
        TableListBoxComp::DataTypeToDisplay mode;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { TableListBoxComp::factoryPresets, { "Alpha Pad|", "Bass One|", "Lead Saw|", "Shared|" } },
        { TableListBoxComp::favourites, { "Bass One|", "Mine|User" } },
        { TableListBoxComp::selectedBank, { "Drone|Live", "Stage|Live", "drone|Live" } },
        { TableListBoxComp::bankList, {} },
        { TableListBoxComp::searchResults, { "Solo|Other" } },
    };

    for (const auto& c : cases)
    {
        table->updateDataToDisplay (c.mode);
        auto keys = rowKeys();
        // The keys are sorted case-sensitively, so the comparison ignores row order and
        // "Drone|Live" comes before "drone|Live" in the expected lists. Order itself is tested by
        // the sorting test.
        keys.sort (false);
        EXPECT_EQ (keys, c.expected) << c.mode;
        EXPECT_EQ (table->getNumRows(), c.expected.size());
    }

    table->updateDataToDisplay (TableListBoxComp::allPresets);
    EXPECT_EQ (table->getNumRows(), 10);
    table->updateDataToDisplay (TableListBoxComp::userPresets);
    EXPECT_EQ (table->getNumRows(), 6);

    // "Drone" and "drone" are two files, two presets, two rows.
    table->updateDataToDisplay (TableListBoxComp::selectedBank);
    // The name lookup is case-sensitive: "Drone" and "drone" give different rows, and "DRONE"
    // matches neither, which gives -1.
    EXPECT_NE (table->getUserPresetIDByName ("Drone", "Live"), table->getUserPresetIDByName ("drone", "Live"));
    EXPECT_EQ (table->getUserPresetIDByName ("DRONE", "Live"), -1);
}

TEST_F (PresetTable, SearchResultsTheStoreNoLongerKnowsAreSkipped)
{
    auto& results = store->searchHelper->searchResults;
    results.add (store->getPresetFromAllPresets ("Solo", "Other"));
    results.add (store->getPresetFromAllPresets ("Mine", "User"));
    results.add (store->getPresetFromAllPresets ("Solo", "Other"));

    // "Mine" is removed from the store after it was added to the results, and "Solo" is in the
    // results twice.
    store->updatePresetsDataAfterDelete (store->getPresetFromAllPresets ("Mine", "User"));
    table->updateDataToDisplay (TableListBoxComp::searchResults);

    EXPECT_EQ (rowKeys(), juce::StringArray ("Solo|Other")) << "no blank row, no duplicate";
}

TEST_F (PresetTable, SortsByColumnAndKeepsTheSelectedPresetSelected)
{
    table->updateDataToDisplay (TableListBoxComp::allPresets);
    // The selection is set before sorting. After each sort, the selected row must be the preset's
    // new index, not the old row number.
    store->selectedPresetInfo = { "Stage", "Live" };

    table->sortOrderChanged (2, true);
    EXPECT_EQ (table->rows.getFirst().name, "Alpha Pad");
    // Names are ordered by character code, so "drone" sorts after every name that starts with a
    // capital.
    EXPECT_EQ (table->rows.getLast().name, "drone") << "a small letter comes after every capital";
    EXPECT_EQ (table->table.getSelectedRow(), table->getUserPresetIDByName ("Stage", "Live"));

    table->sortOrderChanged (2, false);
    EXPECT_EQ (table->rows.getFirst().name, "drone");
    EXPECT_EQ (table->table.getSelectedRow(), table->getUserPresetIDByName ("Stage", "Live"));

    table->sortOrderChanged (1, true);
    // Column 1 sorts on favourite state. Ascending puts the two favourites in rows 0 and 1, and
    // descending moves them to the end.
    EXPECT_TRUE (table->getFavouriteState (0));
    EXPECT_TRUE (table->getFavouriteState (1));
    EXPECT_FALSE (table->getFavouriteState (2));

    table->sortOrderChanged (1, false);
    EXPECT_TRUE (table->getFavouriteState (table->getNumRows() - 1));
    EXPECT_FALSE (table->getFavouriteState (0));

    table->updateDataToDisplay (TableListBoxComp::bankList);
    table->sortOrderChanged (2, true);
    // The bank list has no rows, so nothing can be selected after a sort. The auto-size width of
    // column 2 is 40 even with no rows.
    EXPECT_EQ (table->table.getSelectedRow(), -1);
    EXPECT_EQ (table->getColumnAutoSizeWidth (2), 40);
}

TEST_F (PresetTable, ReportsClicksDoubleClicksAndSelectionByNameAndBank)
{
    // The first update runs before selectedBank is set. The second one lists "Live".
    table->updateDataToDisplay (TableListBoxComp::selectedBank);
    store->selectedBank = "Live";
    table->updateDataToDisplay (TableListBoxComp::selectedBank);
    const int row = table->getUserPresetIDByName ("Stage", "Live");
    // A synthetic single click at the origin, with the table as both the event component and the
    // originator.
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                         table.get(), table.get(), juce::Time(), {}, juce::Time(), 1, false);

    // A click on a row that was not selected: its selection, then the click.
    table->table.selectRow (row);
    // Selecting the row reports it with column 2, whichever column is then clicked. The click
    // itself reports its own column, 3.
    table->cellClicked (row, 3, event);
    EXPECT_EQ (reports.calls, juce::StringArray ({ "click 2 Stage|Live", "click 3 Stage|Live" }));

    reports.calls.clear();
    table->cellDoubleClicked (row, 4, event);
    // Return on a row is reported as a double click with column 2.
    table->returnKeyPressed (row);
    EXPECT_EQ (reports.calls, juce::StringArray ({ "double 4 Stage|Live", "double 2 Stage|Live" }));

    // No row, or a row beyond the list, reports nothing.
    reports.calls.clear();
    // Row -1 and row 99, past the end of the list, must report nothing, whether or not the last
    // argument is set.
    table->selectPresetBasedOnSelection (-1, 2, false);
    table->selectPresetBasedOnSelection (99, 2, true);
    EXPECT_TRUE (reports.calls.isEmpty());
}

TEST_F (PresetTable, TheFavouriteColumnMarksAndUnmarksAndTheFavouritesListFollows)
{
    table->updateDataToDisplay (TableListBoxComp::favourites);
    const int row = table->getUserPresetIDByName ("Mine", "User");
    // With no existing component passed in, a new component is made for the favourite column. The
    // unique_ptr owns it from here on.
    std::unique_ptr<juce::Component> cell (table->refreshComponentForCell (row, 1, false, nullptr));
    auto* favourite = dynamic_cast<TableListBoxComp::FavouriteColumnCustomComponent*> (cell.get());
    ASSERT_NE (favourite, nullptr);
    EXPECT_TRUE (favourite->favouriteButton->getToggleState());

    favourite->favouriteButton->triggerClick();
    // Runs the queued messages so that the click's effect on the store can be checked.
    testsupport::deliverPending();
    EXPECT_FALSE (store->isInFavouritesList ("Mine", "User"));

    // The favourites rows are rebuilt only here, so "Mine" leaves the list only after this call.
    table->updateLikedPresetsUI();
    EXPECT_EQ (rowKeys(), juce::StringArray ("Bass One|"));

    // Another column gets no component, and a favourite cell handed back for
    // it is disposed of.
    EXPECT_EQ (table->refreshComponentForCell (0, 2, false, cell.release()), nullptr);
}

TEST_F (PresetTable, RowsAndHeaderAreAFifteenthOfTheHeight)
{
    // The table is 500 high: 500 / 15 = 33.3, truncated to 33 for both rows and header. The bounds
    // are inset by 8 on every side: 600 - 16 = 584 and 500 - 16 = 484.
    EXPECT_EQ (table->table.getRowHeight(), 33);
    EXPECT_EQ (table->table.getHeaderHeight(), 33);
    EXPECT_EQ (table->table.getBounds(), juce::Rectangle<int> (8, 8, 584, 484));
}
