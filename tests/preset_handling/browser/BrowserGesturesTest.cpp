// The browser page driven as the player drives it: presses and keys handed to
// its window, so the framework moves the keyboard focus as a real press does.
// Built into browser_window_tests (an X server of its own); skips without a
// display.

#include "BrowserFixture.h"

#include "preset_handling/browser/PresetBrowser.h"
#include "support/PeerInput.h"

using namespace browsertest;
using testsupport::PeerInput;

namespace
{
// Runs each test on a real, active window, because PeerInput presses move the focus only through
// the page's window peer.
struct BrowserGestures : BrowserTest
{
    void SetUp() override
    {
        // The skip happens before BrowserTest::SetUp, so a run without a display writes no scratch
        // library.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        BrowserTest::SetUp();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        page->setBounds (0, 0, 1000, 600);
        // The window must be active, or pop-up menus, such as the bank's right-click menu, close
        // at once.
        putOnScreen (*page);
    }

    void TearDown() override
    {
        // Open menus are dismissed before the page is destroyed, so none outlives the components
        // it belongs to. Messages posted during destruction are then delivered, so they do not
        // reach the next test.
        juce::PopupMenu::dismissAllActiveMenus();
        page.reset();
        testsupport::deliverPending();
    }

    static void press (juce::Component& c, bool rightButton = false)
    {
        // Unlike BrowserTest::click, this press goes through the peer, so the framework moves the
        // focus as it would for a real press.
        PeerInput::press (c, c.getLocalBounds().getCentre(), rightButton);
        testsupport::deliverPending();
    }

    /** A press on the cell of `columnId` in the row of `name` and `bank`. */
    void pressCell (const juce::String& name, const juce::String& bank, int columnId)
    {
        auto& table = page->presetTable->table;
        // A negative row means the name and bank pair is not in the current list. ASSERT then ends
        // only this helper, not the test.
        const int row = page->presetTable->getUserPresetIDByName (name, bank);
        ASSERT_GE (row, 0) << name;
        // The row is scrolled into view first, because a press at a cell's centre only reaches a
        // row that is on screen.
        table.scrollToEnsureRowIsOnscreen (row);
        // In these tests column 1 is the star cell (a press toggles the favourite) and column 2 is
        // the row itself (a press loads the preset).
        PeerInput::press (table, table.getCellPosition (columnId, row, true).getCentre());
        testsupport::deliverPending();
    }

    void pressReturn()
    {
        PeerInput::key (*page, juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::deliverPending();
    }

    juce::StringArray favouriteKeys() const
    {
        // The favourites become "name|bank" strings in list order, so any added, removed or
        // reordered favourite changes the comparison.
        juce::StringArray keys;
        for (const auto& p : store->favouritePresets)
            keys.add (p.name + "|" + p.bank);
        return keys;
    }

    std::unique_ptr<PresetBrowser> page;
};
}

TEST_F (BrowserGestures, AfterClearTheSearchBoxIsEmptyAndSearchesWhatIsTypedNext)
{
    press (*page->typeButton);
    auto* pad = [this]() -> SearchOptionHolderComp* {
        for (auto* pane : page->typesList.types.typePanes)
            if (pane->titleLabel->getText() == "Pad")
                return pane;
        return nullptr;
    }();
    ASSERT_NE (pad, nullptr);
    ASSERT_FALSE (pad->items.isEmpty());
    press (*pad->items[0]);
    ASSERT_EQ (page->chips.size(), 1);

    press (*page->clearButton);
    EXPECT_TRUE (page->chips.isEmpty());
    EXPECT_EQ (page->searchBox.getText(), "") << "empty, so the box shows its hint";
    EXPECT_EQ (page->searchBox.getTextToShowWhenEmpty(), "Search");
    EXPECT_FALSE (page->searchBox.hasKeyboardFocus (false));

    press (page->searchBox);
    // The focus may arrive after the press has been handled, so the loop pumps messages until the
    // box has it before typing.
    ASSERT_TRUE (pumpUntil ([this] { return page->searchBox.hasKeyboardFocus (false); }));
    PeerInput::type (*page, "pad");
    testsupport::deliverPending();

    EXPECT_EQ (page->searchBox.getText(), "pad");
    ASSERT_TRUE (page->searchDropDown.isVisible());
    juce::StringArray offered;
    for (auto* item : page->searchDropDown.menu.typePane().items)
        offered.add (item->getButtonText());
    EXPECT_TRUE (offered.contains ("Pad")) << offered.joinIntoString (", ");
}

TEST_F (BrowserGestures, ReturnLoadsTheSelectedPresetAndHidesTheBrowserAndLeavesEveryStar)
{
    // The focus comes from a press on a row, or on another row's star.
    struct Case
    {
        KRTextButton* list;
        const char* row;
        const char* bank;
        const char* star; // the row whose star is pressed after the row; none when empty
        const char* starBank;
    };
    // The first case leaves the focus on a row in Liked. The second stars another row afterwards,
    // so the focus sits on that star when Return is pressed.
    const Case cases[] = {
        { page->leftPanel.likedButton.get(), "Mine", "User", "", "" },
        { page->leftPanel.exploreButton.get(), "Lead Saw", "", "Alpha Pad", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list->getName());
        // This case's requests are cleared first, so the check at the end sees only the one
        // request Return makes.
        store->browserRequests.clear();
        press (*c.list);
        pressCell (c.row, c.bank, 2);
        const auto rowFile = store->getPresetFromAllPresets (c.row, c.bank).filePath;
        ASSERT_EQ (store->lastLoaded(), rowFile) << "a press on a row loads it";

        if (juce::String (c.star).isNotEmpty())
        {
            pressCell (c.star, c.starBank, 1);
            EXPECT_TRUE (store->isInFavouritesList (c.star, c.starBank)) << "its press stars it";
        }

        // The favourites and the load count are taken just before Return, so its effect can be
        // compared against them.
        const auto favourites = favouriteKeys();
        const int loads = store->loadedFiles.size();
        pressReturn();

        EXPECT_EQ (favouriteKeys(), favourites) << "Return stars nothing, unstars nothing";
        EXPECT_EQ (store->loadedFiles.size(), loads + 1) << "Return loads the selected preset";
        EXPECT_EQ (store->lastLoaded(), rowFile);
        EXPECT_EQ (store->browserRequests, juce::Array<bool> (false)) << "and hides the browser";
    }
}

TEST_F (BrowserGestures, ARightClickOnAUserBankLeavesTheBankListWhenTheFactoryThumbnailGoesOff)
{
    auto& banks = page->banksList.banks;
    press (*page->leftPanel.banksButton);
    press (*banks.factoryButton);
    ASSERT_EQ (page->listMode, TableListBoxComp::factoryPresets);

    // The bank list is reopened while the factory button is still toggled on from its earlier
    // press.
    press (*page->leftPanel.banksButton);
    ASSERT_TRUE (page->banksList.isVisible());
    ASSERT_TRUE (banks.factoryButton->getToggleState()) << "still on from its press";

    KRImageButton* live = nullptr;
    for (auto& button : banks.bankButtons)
        if (button->getName() == "Live")
            live = button.get();
    ASSERT_NE (live, nullptr);

    press (*live, true);
    EXPECT_FALSE (banks.factoryButton->getToggleState());
    EXPECT_TRUE (page->banksList.isVisible()) << "the bank list stays, under the menu";
    EXPECT_FALSE (page->presetTable->isVisible());
    EXPECT_EQ (page->listMode, TableListBoxComp::bankList);
    // dismissAllActiveMenus returns true only when a menu was open, so this checks that the
    // right-click showed one.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "\"Delete\" is offered";
}

TEST_F (BrowserGestures, TakingTheStarOffTheCurrentPresetInLikedSelectsNoRowAndReturnLoadsNothing)
{
    const struct
    {
        const char* what;
        std::function<void (BrowserGestures&)> unstar;
    } roads[] = {
        { "its row's star", [] (BrowserGestures& t) { t.pressCell ("Bass One", {}, 1); } },
        { "the strip's star", [] (BrowserGestures& t) { t.store->RevomeFromFavourites ("Bass One", {}); } },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);
        // The second road finds "Bass One" already unstarred by the first. Re-adding "Mine" after
        // it restores the order, so "Bass One" is not the last row.
        if (! store->isInFavouritesList ("Bass One", {}))
        {
            // Back before "Mine", as the first road found it. As the last
            // row its place would leave the list with it, and a row selected
            // before the refill would go unseen.
            store->RevomeFromFavourites ("Mine", "User");
            store->AddToFavourites ("Bass One", {});
            store->AddToFavourites ("Mine", "User");
        }
        press (*page->leftPanel.likedButton);
        pressCell ("Bass One", {}, 2); // the row before "Mine"
        ASSERT_EQ (store->getPresetName(), "Bass One");

        r.unstar (*this);
        // The favourites change may post updates to the table, so they are delivered before its
        // selection is inspected.
        testsupport::deliverPending();
        ASSERT_FALSE (store->isInFavouritesList ("Bass One", {}));

        const auto& table = page->presetTable->table;
        EXPECT_EQ (table.getNumSelectedRows(), 0) << "highlighted: " << page->presetTable->rows[table.getSelectedRow()].name;
        const int loads = store->loadedFiles.size();
        pressReturn();
        // With no row selected, Return must not load anything, and the current preset stays "Bass
        // One".
        EXPECT_EQ (store->loadedFiles.size(), loads) << "Return loaded a preset the player did not choose";
        EXPECT_EQ (store->getPresetName(), "Bass One");
    }
}
