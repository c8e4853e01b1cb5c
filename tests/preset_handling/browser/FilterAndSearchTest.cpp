// Filter and search on the browser page: chosen options, the count, the
// chips of the search row and the suggestions.

#include "BrowserFixture.h"

#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/PresetFilter.h"
#include "preset_handling/browser/SearchHelper.h"

using namespace browsertest;

namespace
{
struct FilterAndSearch : BrowserTest
{
    void SetUp() override
    {
        BrowserTest::SetUp();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        page->setBounds (0, 0, 1000, 600);
        page->setVisible (true);
    }

    juce::StringArray resultKeys() const
    {
        juce::StringArray keys;
        for (const auto& p : store->searchHelper->searchResults)
            keys.add (p.name + "|" + p.bank);
        return keys;
    }

    juce::StringArray chipTexts() const
    {
        juce::StringArray texts;
        for (auto* chip : page->chips)
            texts.add (chip->getButtonText());
        return texts;
    }

    SearchOptionHolderComp* typePane (const juce::String& type)
    {
        for (auto* pane : page->typesList.types.typePanes)
            if (pane->titleLabel->getText() == type)
                return pane;
        return nullptr;
    }

    std::unique_ptr<PresetBrowser> page;
};
}

TEST_F (FilterAndSearch, OptionsCombineWithOrWithinAFamilyAndWithAndBetweenFamilies)
{
    struct Case
    {
        juce::StringArray options;
        juce::StringArray expected;
    };
    const Case cases[] = {
        // One family: any of its options.
        { { "Pad" }, { "Alpha Pad|", "Mine|User", "Drone|Live", "drone|Live" } },
        { { "Bass", "Lead" }, { "Bass One|", "Lead Saw|", "Stage|Live", "Solo|Other" } },
        { { "Techno", "Ambient" }, { "Bass One|", "Mine|User", "Alpha Pad|", "Drone|Live", "drone|Live" } },
        // Two families: both.
        { { "Pad", "Techno" }, { "Mine|User" } },
        { { "Pad", "Dark" }, { "Drone|Live", "drone|Live" } },
        { { "Pad", "Lead", "Ambient" }, { "Alpha Pad|", "Drone|Live", "drone|Live" } },
        { { "Pad", "Techno", "Warm", "Analogue" }, {} },
        // Anything else (a designer) is a family of its own.
        { { "Ada" }, { "Lead Saw|" } },
        { { "Halvorn", "Pop" }, { "Shared|" } },
        // Case-sensitive substrings: "pad" finds nothing.
        { { "pad" }, {} },
    };

    for (const auto& c : cases)
    {
        store->searchHelper->chosenOptions = c.options;
        presetfilter::run (*store, *store->searchHelper);

        // Compared as sets: user presets come in the order the banks were scanned.
        auto found = resultKeys(), expected = c.expected;
        found.sort (false);
        expected.sort (false);
        EXPECT_EQ (found, expected) << c.options.joinIntoString (", ");
    }
}

TEST_F (FilterAndSearch, ResultsHoldOnePresetPerNameTheFirstFoundButNoOptionsListEveryPreset)
{
    store->searchHelper->chosenOptions = { "Keys" };
    presetfilter::run (*store, *store->searchHelper);
    EXPECT_EQ (resultKeys(), juce::StringArray ("Shared|")) << "the factory Shared, not the user's";

    store->searchHelper->chosenOptions.clear();
    presetfilter::run (*store, *store->searchHelper);
    EXPECT_EQ (store->searchHelper->searchResults.size(), 10) << "both Shared presets, every preset";
}

TEST_F (FilterAndSearch, ChoosingChipsShowsThemInTheSearchRowWithTheCount)
{
    page->typeButton->triggerClick();
    testsupport::deliverPending();

    auto* pad = typePane ("Pad");
    ASSERT_NE (pad, nullptr);
    ASSERT_EQ (pad->items.size(), 1);

    pad->items[0]->triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (chipTexts(), juce::StringArray ("Pad"));
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(4)");
    EXPECT_TRUE (page->showResultsButton->isVisible());
    EXPECT_FALSE (page->countLabel->isVisible());
    EXPECT_GT (page->clearButton->getWidth(), 0);

    // A genre, as its chip in the option area would choose it; that chip follows.
    page->optionChipToggled ("Techno", true);
    EXPECT_EQ (chipTexts(), juce::StringArray ({ "Pad", "Techno" }));
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(1)");
    EXPECT_TRUE (page->genrePane.items[page->genrePane.options().indexOf ("Techno")]->getToggleState());

    // Show Results lists them and shows the count of rows.
    page->showResultsButton->triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (page->presetTable->listMode, TableListBoxComp::searchResults);
    EXPECT_EQ (page->countLabel->getText(), "1 Presets");
    EXPECT_FALSE (page->showResultsButton->isVisible());

    // The X of a chip removes that option; the page's own chip goes off.
    page->chips[0]->triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (chipTexts(), juce::StringArray ("Techno"));
    EXPECT_FALSE (typePane ("Pad")->items[0]->getToggleState());
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(2)");

    // Clear removes every option and counts every preset again.
    page->clearButton->triggerClick();
    testsupport::deliverPending();
    EXPECT_TRUE (chipTexts().isEmpty());
    EXPECT_TRUE (store->searchHelper->chosenOptions.isEmpty());
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(10)");
    EXPECT_EQ (page->searchBox.getText(), "Search");
    EXPECT_EQ (page->clearButton->getWidth(), 0);
}

TEST_F (FilterAndSearch, TypingSuggestsTypesAndBuiltInOptionsInAnyCase)
{
    store->userGenres = "|Seaside";
    page->searchBox.setText ("eA", false);
    page->textEditorTextChanged (page->searchBox);

    auto& menu = page->searchDropDown.menu;
    EXPECT_TRUE (page->searchDropDown.isVisible());
    EXPECT_EQ (menu.typePane().ownerOptions, "Lead|");
    EXPECT_EQ (menu.stylePane().ownerOptions, "Breakbeat|Heavy Metal|Long Release|Cleany|")
        << "genres, characteristics, styles; not the user's own Seaside";
    EXPECT_TRUE (menu.filterPanes[2]->items.isEmpty());
    EXPECT_EQ (page->searchDropDown.getBounds().getPosition(), juce::Point<int> (page->searchBox.getX(), page->searchBox.getBottom()));

    // A suggestion chosen in the drop-down is a filter option like any other.
    menu.typePane().items[0]->triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (chipTexts(), juce::StringArray ("Lead"));
    EXPECT_TRUE (typePane ("Lead")->items[0]->getToggleState()) << "the type list's chip follows";

    // Return empties the box without a new search and hides the drop-down.
    page->textEditorReturnKeyPressed (page->searchBox);
    EXPECT_FALSE (page->searchDropDown.isVisible());
    EXPECT_TRUE (page->searchBox.getText().isEmpty());
    EXPECT_EQ (menu.typePane().ownerOptions, "Lead|");
}

TEST_F (FilterAndSearch, ResultsFollowALibraryChangeAndNeverListAPresetThatHasGone)
{
    page->optionChipToggled ("Lead", true);
    page->showResultsButton->triggerClick();
    testsupport::deliverPending();
    ASSERT_EQ (page->presetTable->getNumRows(), 3);

    const auto solo = store->getPresetFromAllPresets ("Solo", "Other");
    juce::File (solo.filePath).deleteFile();
    store->updatePresetsDataAfterDelete (solo);
    page->refreshAfterLibraryChange();

    EXPECT_EQ (page->presetTable->listMode, TableListBoxComp::searchResults);
    EXPECT_EQ (page->presetTable->getNumRows(), 2);
    EXPECT_EQ (page->presetTable->getUserPresetIDByName ("Solo", "Other"), -1);
}
