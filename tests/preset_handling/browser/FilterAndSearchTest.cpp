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
    using F = FilterFamily;
    const FilterOption pad { F::type, "Pad" }, lead { F::type, "Lead" }, techno { F::genre, "Techno" },
        ambient { F::genre, "Ambient" }, dark { F::style, "Dark" }, warm { F::style, "Warm" },
        analogue { F::characteristic, "Analogue" };
    struct Case
    {
        std::vector<FilterOption> options;
        juce::StringArray expected;
    };
    const Case cases[] = {
        // One family: any of its options.
        { { pad }, { "Alpha Pad|", "Mine|User", "Drone|Live", "drone|Live" } },
        { { { F::type, "Bass" }, lead }, { "Bass One|", "Lead Saw|", "Stage|Live", "Solo|Other" } },
        { { techno, ambient }, { "Bass One|", "Mine|User", "Alpha Pad|", "Drone|Live", "drone|Live" } },
        // Two families: both.
        { { pad, techno }, { "Mine|User" } },
        { { pad, dark }, { "Drone|Live", "drone|Live" } },
        { { pad, lead, ambient }, { "Alpha Pad|", "Drone|Live", "drone|Live" } },
        { { pad, techno, warm, analogue }, {} },
        // Designers and banks are families too.
        { { { F::designer, "Ada" } }, { "Lead Saw|" } },
        { { { F::designer, "Halvorn" }, { F::genre, "Pop" } }, { "Shared|" } },
        { { { F::bank, "Live" }, lead }, { "Stage|Live" } },
        // Each option only in its own field: no type is called Techno.
        { { { F::type, "Techno" } }, {} },
        // Case-sensitive substrings: "pad" finds nothing.
        { { { F::type, "pad" } }, {} },
    };

    for (const auto& c : cases)
    {
        store->searchHelper->chosenOptions.clear();
        for (const auto& o : c.options)
            store->searchHelper->chosenOptions.add (o);
        presetfilter::run (*store, *store->searchHelper);

        // Compared as sets: user presets come in the order the banks were scanned.
        auto found = resultKeys(), expected = c.expected;
        found.sort (false);
        expected.sort (false);
        juce::StringArray texts;
        for (const auto& o : c.options)
            texts.add (o.text);
        EXPECT_EQ (found, expected) << texts.joinIntoString (", ");
    }
}

TEST_F (FilterAndSearch, ResultsHoldOnePresetPerNameTheFirstFoundButNoOptionsListEveryPreset)
{
    store->searchHelper->chosenOptions = { { FilterFamily::type, "Keys" } };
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
    page->optionChipToggled ({ FilterFamily::genre, "Techno" }, true);
    EXPECT_EQ (chipTexts(), juce::StringArray ({ "Pad", "Techno" }));
    EXPECT_EQ (page->showResultsButton->getButtonText(), "Show Results(1)");
    EXPECT_TRUE (page->genrePane.items[page->genrePane.options().indexOf ("Techno")]->getToggleState());

    // Show Results lists them and shows the count of rows.
    page->showResultsButton->triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (page->presetTable->listMode, TableListBoxComp::searchResults);
    EXPECT_EQ (page->countLabel->getText(), "1 Preset");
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
    EXPECT_EQ (page->searchBox.getText(), "") << "empty: the box shows its hint";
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
    page->optionChipToggled ({ FilterFamily::type, "Lead" }, true);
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

namespace
{
/** Presets whose fields hold the same words in different families, added to
    the store as a scan would list them. */
struct FamilyFilter : FilterAndSearch
{
    void SetUp() override
    {
        FilterAndSearch::SetUp();
        add ("Night Bass", "Pad", "Bass Music|Techno|", "Dark|");
        add ("Groove", "Keys", "House|", "Funk|");
        add ("Disco Keys", "Keys", "Funk|House|", "Warm|");
    }

    void add (const juce::String& name, const juce::String& types, const juce::String& genres, const juce::String& styles)
    {
        preset p;
        p.name = name;
        p.bank = "Other";
        p.types = types;
        p.genres = genres;
        p.styles = styles;
        p.filePath = ScratchLibrary::userPresets().getChildFile ("Other/" + name + ".Velmora").getFullPathName();
        store->userPresets.add (p);
        store->userPresetNames.add (p.name);
        store->allPresets.add (p);
        store->bankMap.getReference (p.bank).add (p);
    }

    /** Delivers a click: the framework posts what a triggered click does. */
    void deliverClick() { EXPECT_TRUE (testsupport::deliverPending()) << "the click was not delivered"; }

    /** Switches on the first chip of `pane` that reads `text`, as a click does. */
    void choose (SearchOptionHolderComp& pane, const juce::String& text)
    {
        for (auto* item : pane.items)
        {
            if (item->getButtonText() == text)
            {
                item->triggerClick();
                deliverClick();
                return;
            }
        }

        ADD_FAILURE() << "no chip " << text << " in " << pane.titleLabel->getText();
    }

    /** "Show Results" clicked: the names of the rows listed then, sorted and
        joined by ", ", after checking that the button counted exactly those
        rows. */
    juce::String showResults()
    {
        const auto counted = page->showResultsButton->getButtonText();
        page->showResultsButton->triggerClick();
        deliverClick();

        EXPECT_EQ (counted, "Show Results(" + juce::String (page->presetTable->getNumRows()) + ")");
        juce::StringArray names;
        for (int row = 0; row < page->presetTable->getNumRows(); ++row)
            names.add (page->presetTable->getAttributeNameForColumnId (row, 2));
        names.sort (false);
        return names.joinIntoString (", ");
    }
};
}

TEST_F (FamilyFilter, AnOptionIsLookedForOnlyInTheFieldOfThePaneItWasChosenIn)
{
    // The type Bass with the genre Techno: not the Pad whose genre is "Bass Music".
    page->typeButton->triggerClick();
    deliverClick();
    choose (*typePane ("Bass"), "Bass");
    page->styleButton->triggerClick();
    deliverClick();
    choose (page->genrePane, "Techno");
    EXPECT_EQ (showResults(), "Bass One");

    // "Funk" from the styles pane is a style, "House" a genre: both must hold.
    page->clearButton->triggerClick();
    deliverClick();
    page->styleButton->triggerClick();
    deliverClick();
    choose (page->stylePane, "Funk");
    EXPECT_EQ (showResults(), "Groove") << "not Disco Keys, whose genre is Funk";

    page->styleButton->triggerClick();
    deliverClick();
    choose (page->genrePane, "House");
    EXPECT_EQ (showResults(), "Groove") << "a second family narrows the list";

    // The genre "Funk" beside the style "Funk": only the genre pane's chip goes on.
    page->styleButton->triggerClick();
    deliverClick();
    choose (page->genrePane, "Funk");
    EXPECT_EQ (showResults(), "Groove");

    // Without the style, the two genres widen the list.
    page->styleButton->triggerClick();
    deliverClick();
    choose (page->stylePane, "Funk");
    EXPECT_EQ (showResults(), "Disco Keys, Groove");
}

TEST_F (FamilyFilter, ASuggestionKeepsTheFamilyOfTheListItCameFrom)
{
    // "Funk" is a built-in genre and a built-in style: suggested twice.
    page->searchBox.setText ("funk", false);
    page->textEditorTextChanged (page->searchBox);
    auto& suggestions = page->searchDropDown.menu.stylePane();
    ASSERT_EQ (suggestions.items.size(), 2);

    suggestions.items[1]->triggerClick();
    deliverClick();
    EXPECT_EQ (showResults(), "Groove") << "the style, not the genre";
    EXPECT_TRUE (page->stylePane.items[page->stylePane.options().indexOf ("Funk")]->getToggleState());
    EXPECT_FALSE (page->genrePane.items[page->genrePane.options().indexOf ("Funk")]->getToggleState());
}
