// The browser's dialogs and menus in real windows. Built into
// browser_window_tests, which CTest runs on an X server of its own: pop-up
// menus need the process to be the foreground one, and the keyboard focus and
// the pointer must not be shared with other tests.

#include "BrowserFixture.h"

#include "preset_handling/browser/AlertDialog.h"
#include "preset_handling/browser/KRPresetHeaderComp.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "support/PeerInput.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedUndeletable.h"

using namespace browsertest;

namespace
{
// Each test gets a 1000 by 600 PresetBrowser built over the fixture's store and made visible. On a
// machine with no display the test is skipped, because menus and dialogs here need real windows.
struct OnScreen : BrowserTest
{
    void SetUp() override
    {
        // The skip comes before the base SetUp, so no store is made and `page` stays null; the
        // `page.reset()` in TearDown then does nothing.
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // The base SetUp runs first, since the browser below is built over `*store`, which must
        // already exist.
        BrowserTest::SetUp();
        page = std::make_unique<PresetBrowser> ("PRESETS BROWSER", *store);
        // The browser is sized before it is shown, so its children are laid out at a known size
        // before any test touches them.
        page->setBounds (0, 0, 1000, 600);
        page->setVisible (true);
    }

    void TearDown() override
    {
        // The browser is destroyed before pending messages are delivered, so anything posted while
        // it is torn down runs within this test and not in the next one.
        page.reset();
        testsupport::deliverPending();
    }

    // These shortcuts reach the details panel and the bank list inside the browser, which the
    // tests call directly instead of clicking through the page.
    RightPanel& details() { return page->detailsColumn.panel; }
    BanksComp& banks() { return page->banksList.banks; }

    std::unique_ptr<PresetBrowser> page;
};
}

// A chip for one of the user's own genres gets a menu when right-clicked. A chip for a genre
// outside the user's list gets no menu.
TEST_F (OnScreen, ARightClickOnAnOptionChipOffersDeleteOnlyForTheUsersOwnOptions)
{
    // The user's genres as a "|"-separated list with a leading separator; "Ambient" is not in it,
    // so it stands for an option the user did not add.
    store->userGenres = "|Deep|Deeper";
    SearchOptionHolderComp pane (SearchStyleOption::genres, "GENRES", store.get(), true, false);
    pane.setBounds (0, 0, 400, 100);

    // This fakes a right click without a mouse: the right button is held in the current modifiers
    // while `buttonClicked` runs. If no chip carries `text`, nothing happens and the following
    // check sees no menu.
    const auto rightClickOn = [&pane] (const juce::String& text) {
        for (auto* item : pane.items)
        {
            if (item->getButtonText() == text)
            {
                // The setter puts the earlier modifiers back when it leaves scope at the `return`,
                // so later code never sees a right button still held.
                const juce::ScopedValueSetter<juce::ModifierKeys> right (juce::ModifierKeys::currentModifiers,
                                                                         juce::ModifierKeys::rightButtonModifier);
                // The toggle is flipped first, as a real click would do, so the handler sees the
                // state it would see after a click.
                item->setToggleState (! item->getToggleState(), juce::dontSendNotification);
                pane.buttonClicked (item);
                return;
            }
        }
    };

    rightClickOn ("Ambient");
    // `dismissAllActiveMenus` reports whether any menu was open, and it also closes that menu, so
    // the next click starts with none showing.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    rightClickOn ("Deeper");
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (OnScreen, AnAlertDialogEndsWithOneForYesAndZeroForCancelOrEscapeAndTakesTheAlertBack)
{
    AlertComponent alert (AlertComponent::yesAndCancel, "Delete Bank...", "Sure?");
    AlertDialog dialog;

    struct Case
    {
        const char* what;
        std::function<void()> answer;
        int code;
        int recorded;
    };
    // Each case gives how the alert is answered, the code the callback must receive, and the
    // `recordedChoice` expected after. Escape expects 7, the marker set before each round, which
    // shows that Escape records nothing.
    const Case cases[] = {
        { "Yes", [&] { alert.yesButton->triggerClick(); }, 1, 1 },
        { "Cancel", [&] { alert.cancelButton->triggerClick(); }, 0, 0 },
        { "Escape", [&] { pressEscape (*dialog.getWindow()); }, 0, 7 },
    };

    for (const auto& c : cases)
    {
        int result = -1;
        // 7 is a value no button writes, reset before each round, so a leftover answer from the
        // previous round cannot pass as this round's answer.
        alert.recordedChoice = 7;
        // `result` starts at -1 and only the callback sets it, so the wait below ends only once
        // the dialog has finished.
        dialog.show ("Delete Bank", alert, [&result] (int r) { result = r; });

        ASSERT_NE (dialog.getWindow(), nullptr);
        EXPECT_EQ (dialog.getWindow()->getContentComponent(), &alert);
        EXPECT_EQ (dialog.getWindow()->getTitleBarHeight(), 32);
        EXPECT_EQ (alert.getWidth(), 322);

        c.answer();
        // The callback may come later than the click, so the loop pumps messages until it has run;
        // the ASSERT stops the test if it never comes.
        ASSERT_TRUE (pumpUntil ([&] { return result >= 0; })) << c.what;

        EXPECT_EQ (result, c.code) << c.what;
        EXPECT_EQ (alert.recordedChoice, c.recorded) << c.what << ": only Yes and Cancel record an answer";
        EXPECT_EQ (alert.getParentComponent(), nullptr) << c.what << ": the alert is taken back out of the window";
        EXPECT_EQ (dialog.getWindow(), nullptr);
        // The yes button must still show its toggled look after the dialog closes, in every round,
        // including the rounds where it was never pressed.
        EXPECT_TRUE (alert.yesButton->getToggleState());
    }
}

TEST_F (OnScreen, AnAlertLauncherDestroyedWithItsWindowOpenClosesItAndCallsNothing)
{
    AlertComponent alert (AlertComponent::okOnly, "Save preset...", "Message");
    bool called = false;
    {
        AlertDialog dialog;
        // The launcher is destroyed at the end of this block while its window is still open.
        dialog.show ("Save Preset", alert, [&called] (int) { called = true; });
        ASSERT_NE (openDialog(), nullptr);
    }

    // The window may close only once queued messages run, so the test pumps until no dialog is
    // open instead of checking at once.
    EXPECT_TRUE (pumpUntil ([this] { return openDialog() == nullptr; }));
    EXPECT_FALSE (called);
    EXPECT_EQ (alert.getParentComponent(), nullptr);
}

TEST_F (OnScreen, APressOnTheStripsNameOpensThePresetMenuAndAPressBesideItDoesNot)
{
    KRPresetHeaderComp strip (*store);
    // A plain component serves as the window: the strip fills it, and `putOnScreen` gives it a
    // place on the desktop, so presses reach the strip through a real peer.
    juce::Component window;
    window.setBounds (100, 100, 480, 30);
    window.addAndMakeVisible (strip);
    strip.setBounds (window.getLocalBounds());
    putOnScreen (window);

    struct Case
    {
        const char* what;
        juce::Point<int> at;
        bool opens;
    };
    // The first two points are the centres of the name label and the caret, in the strip's
    // coordinates. (400, 15) lies on the strip to the right of its buttons and must open nothing.
    const Case cases[] = {
        { "name label", strip.nameLabel.getBounds().getCentre(), true },
        { "caret", strip.caretIcon->getBounds().getCentre(), true },
        { "on the strip right of its buttons", { 400, 15 }, false },
    };

    // The popup menu's window type is not public, so a menu is found by scanning the desktop's
    // components for a showing one, other than the test window, whose type name contains
    // "MenuWindow".
    const auto menuShown = [&window] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i);
                c != &window && c->isShowing() && juce::String (typeid (*c).name()).contains ("MenuWindow"))
                return true;

        return false;
    };

    for (const auto& c : cases)
    {
        // Through the window, so the press reaches whichever part of the
        // strip lies under it, as a player's does.
        testsupport::PeerInput::press (strip, c.at);
        // The test only waits for a menu where one should open; elsewhere the wait would just run
        // out its time.
        if (c.opens)
        {
            EXPECT_TRUE (pumpUntil (menuShown)) << c.what;
        }
        // Pending messages are delivered before dismissing, so a menu that opens late in a "does
        // not open" case is still caught by the check below.
        testsupport::deliverPending();
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opens) << c.what;
        // The loop waits until no menu is showing, so the next case cannot see this one's menu.
        EXPECT_TRUE (pumpUntil ([&] { return ! menuShown(); })) << c.what;
    }

    // The window leaves the desktop before it and the strip are destroyed at the end of the test.
    window.removeFromDesktop();
}

TEST_F (OnScreen, ThePresetDeleteDialogDeletesOnYesAndNothingOnCancel)
{
    // This is a copy of the preset "Solo" in the bank "Other". Its `filePath` still names the file
    // after the preset is deleted.
    const auto solo = store->getPresetFromAllPresets ("Solo", "Other");

    details().showDialogAndDeletePreset (solo);
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialog()->getName(), "Delete Preset");
    // Cancel comes first and must leave the file in place. The second showing then checks that the
    // panel can ask again and that Yes deletes.
    details().alert->cancelButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
    EXPECT_TRUE (juce::File (solo.filePath).existsAsFile());

    details().showDialogAndDeletePreset (solo);
    details().alert->yesButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
    EXPECT_FALSE (juce::File (solo.filePath).exists());
}

TEST_F (OnScreen, TheBankDeleteDialogDeletesOnlyAfterYes)
{
    banks().showDailog ("Other");
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialog()->getName(), "Delete Bank");
    // Escape closes the bank question like Cancel does, and the bank folder must still be there
    // afterwards.
    pressEscape (*openDialog());
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
    EXPECT_TRUE (ScratchLibrary::userPresets().getChildFile ("Other").isDirectory());
    // The launcher has let go of its window after Escape, so the second `showDailog` opens a fresh
    // dialog.
    EXPECT_EQ (banks().dialog.getWindow(), nullptr);

    banks().showDailog ("Other");
    banks().alert->yesButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
    EXPECT_FALSE (ScratchLibrary::userPresets().getChildFile ("Other").exists());
}

TEST_F (OnScreen, APresetThatCouldNotBeDeletedStaysListedAndTheWindowSaysSo)
{
    // Root may delete from a read-only folder, not from an immutable one.
    const auto other = ScratchLibrary::userPresets().getChildFile ("Other");
    // The folder cannot be deleted for the rest of the test. Where the file system cannot do this,
    // `active` is false and the test is skipped.
    testsupport::ScopedUndeletable stuck (other);
    if (! stuck.active)
        GTEST_SKIP() << "the file system cannot make a folder undeletable";

    // `updateUI` shows "Solo" in the details panel, so the delete button acts on that preset.
    details().updateUI (store->getPresetFromAllPresets ("Solo", "Other"));
    details().deleteButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() != nullptr; }));
    EXPECT_EQ (details().alert->messageLabel->getText(), "Are you sure you want to delete the preset?");
    details().alert->yesButton->triggerClick();

    // The failure is reported through the browser's `libraryAlerts`. The question's window closes
    // first, so the test waits until the open dialog holds that panel's alert, not merely until
    // some dialog is open.
    auto& alerts = page->libraryAlerts;
    ASSERT_TRUE (pumpUntil ([&alerts] { return openDialog() != nullptr && openDialog()->getContentComponent() == alerts.alert.get(); }))
        << "no message";
    EXPECT_EQ (openDialog()->getName(), "Delete Preset");
    // The system's reason: an immutable folder (root) or a read-only one.
    const auto told = alerts.alert->messageLabel->getText();
    // The message text is fixed up to the system's reason. The preset must stay on disk and stay
    // listed in the store.
    const juce::String notDeleted ("The preset \"Solo\" in the bank \"Other\" could not be deleted: its file \"Solo.Velmora\" could not be removed: ");
    EXPECT_TRUE (told == notDeleted + "operation not permitted. It is still listed."
                 || told == notDeleted + "permission denied. It is still listed.")
        << told;
    EXPECT_TRUE (other.getChildFile ("Solo.Velmora").existsAsFile());
    EXPECT_EQ (store->getPresetFromUserPresets ("Solo", "Other").name, "Solo");

    // OK closes the report, and the test then waits for no dialog to remain, so nothing is left
    // open for TearDown.
    alerts.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
}

TEST_F (OnScreen, WhatTheStoreCouldNotDoOnDiskIsToldInDialogsOneAfterTheOther)
{
    const auto other = ScratchLibrary::userPresets().getChildFile ("Other");
    testsupport::ScopedUndeletable stuck (other);
    if (! stuck.active)
        GTEST_SKIP() << "the file system cannot make a folder undeletable";

    {
        // The size limit holds only inside this block, so the favourites write fails while the
        // bank deletion that follows meets only the undeletable folder.
        testsupport::ScopedFileSizeLimit full (8); // the favourites file cannot be written
        store->AddToFavourites ("Lead Saw", "");
    }
    // Both failures are raised before any dialog is shown, so the two reports queue up one behind
    // the other.
    EXPECT_FALSE (banks().deleteBank ("Other"));

    auto& alerts = page->libraryAlerts;
    // The first report to open is the favourites one, with the bank's report waiting behind it, as
    // `getNumWaiting` shows.
    ASSERT_TRUE (pumpUntil ([] { return openDialog() != nullptr; }));
    EXPECT_EQ (openDialog()->getName(), "Favourites");
    EXPECT_TRUE (alerts.alert->messageLabel->getText().startsWith ("The favourites could not be saved"));
    // The favourite is not in the list, because it could not be saved.
    EXPECT_FALSE (store->isInFavouritesList ("Lead Saw", ""));
    EXPECT_EQ (alerts.getNumWaiting(), 1);

    {
        // A picture of the dialog is written to the artefacts folder for people to look at. JUCE's
        // FileOutputStream opens an existing file at its end, so the stream is rewound and
        // truncated to replace the previous run's picture.
        const juce::File folder (VELMORA_TEST_ARTEFACTS_DIR);
        folder.createDirectory();
        juce::FileOutputStream out (folder.getChildFile ("favourites-not-saved.png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (openDialog()->createComponentSnapshot (openDialog()->getLocalBounds()), out);
    }

    // OK on the first report makes the waiting one open, titled "Delete Bank".
    alerts.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() != nullptr && openDialog()->getName() == "Delete Bank"; }));
    EXPECT_TRUE (alerts.alert->messageLabel->getText().contains ("\"Other\" could not be deleted"));
    // The refused bank is still listed and still holds its preset.
    EXPECT_TRUE (store->bankNames.contains ("Other"));
    EXPECT_EQ (store->getPresetFromUserPresets ("Solo", "Other").name, "Solo");

    alerts.alert->okButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
}
