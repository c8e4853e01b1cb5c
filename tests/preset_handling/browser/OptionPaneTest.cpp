// Option panes: which options a pane shows, how its chips flow, and the
// user's own options (added with "+", removed with a right click).

#include "BrowserFixture.h"

#include "preset_handling/browser/SearchOptionHolderComp.h"

using namespace browsertest;

namespace
{
// Tests the option pane SearchOptionHolderComp by calling its public members directly, without
// mouse events. The fixture seeds the store with '|'-separated default and user genre lists that
// contain empty and blank entries, so each test can check that none of them becomes a chip.
// chipTexts and chipsOn read the chips back in pane order. enter opens the entry field with the
// add button, then ends the entry with Return or Escape. Several tests also read the store's
// fields, and the option file on disk, to see what the pane wrote.
juce::StringArray chipTexts (const SearchOptionHolderComp& pane)
{
    juce::StringArray texts;
    for (auto* item : pane.items)
        texts.add (item->getButtonText());
    return texts;
}

// Only toggled chips are kept, and they stay in pane order. A rebuild asked for { "Rock",
// "Ambient" } therefore reads back as Ambient, Rock.
juce::StringArray chipsOn (const SearchOptionHolderComp& pane)
{
    juce::StringArray texts;
    for (auto* item : pane.items)
        if (item->getToggleState())
            texts.add (item->getButtonText());
    return texts;
}

struct OptionPane : BrowserTest
{
    void SetUp() override
    {
        BrowserTest::SetUp();
        // Two empty entries and one entry of spaces sit between the real names. The pane must drop
        // them, which leaves the three chips Ambient, Pop and Rock.
        store->defaultGenres = "Ambient|Pop||  |Rock";
        // The leading '|' is part of the form the add and remove tests expect the list to keep,
        // e.g. '|Deep|Deeper|Deep House' after an addition.
        store->userGenres = "|Deep|Deeper";
    }

    /** Types `text` into the pane's entry field and ends the entry with `key`. */
    void enter (SearchOptionHolderComp& pane, const juce::String& text, bool escape = false)
    {
        // The add button has to be clicked first, because it is what shows the entry field. The
        // tests then expect the field to be hidden again after Return, Escape or a loss of focus.
        pane.buttonClicked (&pane.addButton);
        pane.entryField.setText (text, false);

        if (escape)
            pane.textEditorEscapeKeyPressed (pane.entryField);
        else
            pane.textEditorReturnKeyPressed (pane.entryField);
    }
};
}

TEST_F (OptionPane, ShowsTheOptionsOfItsFamilyWithoutEmptyOrBlankChips)
{
    struct Case
    {
        SearchStyleOption family;
        const char* title;
        const char* ownerOptions;
        juce::StringArray expected;
    };
    // A subtypes pane shows one chip only when its title is a known type: 'Pad' gives one chip and
    // 'Not a type' gives none. Owner options skip empty and blank entries but keep duplicates, so
    // 'Pad|Pad|' gives two chips.
    const Case cases[] = {
        { SearchStyleOption::genres, "GENRES", "", { "Ambient", "Pop", "Rock", "Deep", "Deeper" } },
        { SearchStyleOption::subtypes, "Pad", "", { "Pad" } },
        { SearchStyleOption::subtypes, "Not a type", "", {} },
        { SearchStyleOption::ownerSupplied, "", "Pad|Warm||Techno| |", { "Pad", "Warm", "Techno" } },
        { SearchStyleOption::ownerSupplied, "", "Pad|Pad|", { "Pad", "Pad" } },
    };

    for (const auto& c : cases)
    {
        SearchOptionHolderComp pane (c.family, c.title, store.get(), false, false);
        // The rebuild reads ownerOptions, so the field must be set before updateButtonsUI runs.
        pane.ownerOptions = c.ownerOptions;
        pane.updateButtonsUI (false, {});
        EXPECT_EQ (chipTexts (pane), c.expected) << c.title << " / " << c.ownerOptions;
    }
}

TEST_F (OptionPane, AnEmptyPaneHasNoTitleAndPutsItsAddButtonAtTheStart)
{
    SearchOptionHolderComp pane (SearchStyleOption::subtypes, "Not a type", store.get(), true, false);
    pane.setBounds (0, 0, 300, 100);

    // The empty pane needs only 10 pixels at width 300. The same pane built with the flags false,
    // true needs 70, so the constructor flags change the height even with no chips.
    EXPECT_EQ (pane.getRequiredHeight (300), 10);
    EXPECT_EQ (pane.titleLabel->getHeight(), 0);
    // (5, 25) is the spot the first chip takes in the flow test, so here the add button takes the
    // first chip slot.
    EXPECT_EQ (pane.addButton.getPosition(), juce::Point<int> (5, 25));

    SearchOptionHolderComp withIcon (SearchStyleOption::subtypes, "Not a type", store.get(), false, true);
    EXPECT_EQ (withIcon.getRequiredHeight (300), 70);
}

TEST_F (OptionPane, ChipsFlowInRowsFivePixelsApartAndTheHeightCountsTheRowBreaks)
{
    SearchOptionHolderComp pane (SearchStyleOption::ownerSupplied, "T", store.get(), false, false);
    pane.ownerOptions = "One|Two|Three|Four|Five|Six|Seven|Eight";
    pane.updateButtonsUI (false, {});

    // Narrow enough to need several rows.
    const int width = 120;
    // Eight chips cannot share one row at width 120, so the loop below is sure to see at least one
    // row break.
    pane.setBounds (0, 0, width, 200);

    int rows = 1;
    // The loop walks neighbouring chips. An equal y means the same row, where the gap must be 5. A
    // new y must be exactly 25 pixels lower and start again at x 5.
    for (int i = 1; i < pane.items.size(); ++i)
    {
        auto* previous = pane.items[i - 1];
        auto* item = pane.items[i];

        if (item->getY() == previous->getY())
            EXPECT_EQ (item->getX() - previous->getRight(), 5);
        else
        {
            EXPECT_EQ (item->getY(), previous->getY() + 25);
            EXPECT_EQ (item->getX(), 5);
            ++rows;
        }
    }

    EXPECT_GT (rows, 1);
    // The first row starts at y 25, the same y as the add button in an empty pane.
    EXPECT_EQ (pane.items.getFirst()->getBounds().getY(), 25);
    // The height rule leaves ten pixels more margin, so it may count one more
    // break than the layout makes, never fewer.
    EXPECT_GE (pane.getRequiredHeight (width), 55 + 25 * (rows - 1));
    // The height is 55 plus whole 25-pixel rows. With three rows the layout needs 105; the rule
    // may answer 130 but never 80.
    EXPECT_EQ ((pane.getRequiredHeight (width) - 55) % 25, 0);
}

TEST_F (OptionPane, RebuildingKeepsTheChipsThatWereOnUnlessToldOtherwise)
{
    SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), false, false);
    // items[1] is Pop, since the chips run Ambient, Pop, Rock, Deep, Deeper.
    pane.items[1]->setToggleState (true, juce::dontSendNotification);

    // With an empty list the rebuild keeps the toggle states it found, so Pop stays on.
    pane.updateButtonsUI (true, {});
    EXPECT_EQ (chipsOn (pane), juce::StringArray ("Pop"));

    // A non-empty list replaces the old selection: Pop goes off and the listed chips come on.
    pane.updateButtonsUI (true, { "Rock", "Ambient" });
    EXPECT_EQ (chipsOn (pane), juce::StringArray ({ "Ambient", "Rock" }));
    // Every selected name is followed by the separator, the last one included.
    EXPECT_EQ (pane.getSelectedItemsText ("|"), "Ambient|Rock|");

    pane.updateButtonsUI (true, { "Nothing like it" });
    // A name that matches no chip switches everything off, and the empty selection reads as an
    // empty string.
    EXPECT_EQ (pane.getSelectedItemsText ("|"), "");
}

TEST_F (OptionPane, TheUsersOwnOptionsAreAddedOnceInAnyLetterCase)
{
    struct Case
    {
        const char* typed;
        bool escape;
        const char* userListAfter;
        juce::StringArray onAfter;
    };
    // Every case starts from '|Deep|Deeper'. A built-in name is matched with its exact letter
    // case: 'ambient' adds nothing and switches nothing on, while 'Ambient' switches on the
    // built-in chip without adding it to the user list. Typed text is trimmed before it is stored,
    // and blank text adds nothing.
    const Case cases[] = {
        { "ambient", false, "|Deep|Deeper", {} },            // built-in in other capitals: nothing
        { "Ambient", false, "|Deep|Deeper", { "Ambient" } }, // exactly: switched on
        { "  Deep House ", false, "|Deep|Deeper|Deep House", { "Deep House" } },
        { "Lo Fi", true, "|Deep|Deeper|Lo Fi", { "Lo Fi" } }, // Escape commits like Return
        { "   ", false, "|Deep|Deeper", {} },
    };

    for (const auto& c : cases)
    {
        // The list is reset for each case, because a committed entry rewrites userGenres on the
        // shared store.
        store->userGenres = "|Deep|Deeper";
        SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), true, false);
        pane.setBounds (0, 0, 400, 100);

        enter (pane, c.typed, c.escape);

        EXPECT_EQ (store->userGenres, c.userListAfter) << c.typed;
        EXPECT_EQ (chipsOn (pane), c.onAfter) << c.typed;
        // The field is hidden after every commit, the ones that change nothing included.
        EXPECT_FALSE (pane.entryField.isVisible());
    }
}

TEST_F (OptionPane, LosingTheFocusDropsWhatWasTyped)
{
    SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), true, false);
    pane.buttonClicked (&pane.addButton);
    pane.entryField.setText ("Half typed", false);
    // Losing focus cancels the entry instead of committing it, unlike Escape, so the user list
    // stays as seeded.
    pane.textEditorFocusLost (pane.entryField);

    EXPECT_FALSE (pane.entryField.isVisible());
    EXPECT_EQ (store->userGenres, "|Deep|Deeper");
}

TEST_F (OptionPane, RemovingAUserOptionRewritesItsFileAtOnceAndKeepsLongerNames)
{
    SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), true, false);
    pane.setBounds (0, 0, 400, 100);

    // Only whole names count. 'Dee' begins both user options yet is neither of them, and the
    // built-in 'Ambient' is not a user option.
    EXPECT_TRUE (pane.isUserOption ("Deep"));
    EXPECT_FALSE (pane.isUserOption ("Ambient"));
    EXPECT_FALSE (pane.isUserOption ("Dee"));

    // 'Deeper' starts with the removed name and must survive the removal.
    pane.removeUserOption ("Deep");

    EXPECT_EQ (store->userGenres, "|Deeper");
    EXPECT_EQ (chipTexts (pane), juce::StringArray ({ "Ambient", "Pop", "Rock", "Deeper" }));
    // The file is read straight from disk while the store is still alive, so the removal was
    // written at once.
    EXPECT_EQ (ScratchLibrary::applicationFolder().getChildFile ("Presets/UserStyles/presetStylesGenres").loadFileAsString(), "|Deeper");
}

TEST_F (OptionPane, AnOptionAddedToAFamilyWhoseFileWasNotReadKeepsThatFileBesideTheNewOneAndSaysSoAtOnce)
{
    store.reset(); // the fixture's store writes its option files as it goes
    const auto file = ScratchLibrary::applicationFolder().getChildFile ("Presets/UserStyles/presetStylesGenres");
    const auto kept = file.getSiblingFile ("presetStylesGenres.unread");
    // The text is longer than maxOptionFileBytes, so the store made next leaves the file unread
    // and starts with no user genres.
    const auto unread = "|Mine" + juce::String::repeatedString (" ", (int) KRPresetHandler::maxOptionFileBytes);
    ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText (unread, false, false, nullptr));
    store = std::make_unique<RecordingStore>();
    store->initializePresetsInfo();
    juce::StringArray reported;
    // The messages go into reported, and the count checked below holds only those caused by the
    // entry.
    store->setProblemReporter ([&reported] (const juce::String&, const juce::String& message) { reported.add (message); });
    reported.clear(); // what the start said

    SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), true, false);
    pane.setBounds (0, 0, 400, 100);
    enter (pane, "Dub Techno");

    // 'Mine' from the unread file is not merged in: the list holds the new entry alone.
    EXPECT_EQ (store->userGenres, "|Dub Techno");
    // The untouched text sits beside the option file, under the .unread name.
    EXPECT_TRUE (kept.loadFileAsString() == unread) << "the unread file is kept aside before the list changes";
    ASSERT_EQ (reported.size(), 1) << "while the player is there to read it";
    // The message gives the full path of the kept file.
    EXPECT_TRUE (reported[0].contains (kept.getFullPathName())) << reported[0];

    store->setProblemReporter ({});
    store.reset();
    // Once the store is gone, the option file holds the new list and not the unread text.
    EXPECT_EQ (file.loadFileAsString(), "|Dub Techno");
}
