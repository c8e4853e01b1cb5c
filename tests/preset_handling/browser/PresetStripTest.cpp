// The header's preset strip and the store's preset menu.

#include "BrowserFixture.h"

#include "preset_handling/browser/KRPresetHeaderComp.h"
#include "support/StandInOpener.h"

using namespace browsertest;

namespace
{
// Tests the header strip KRPresetHeaderComp and the store's preset menu on the fixture library.
// The strip is built on the fixture's store at 480x30. select changes the current preset through
// the store, then delivers pending messages so the strip updates its name and star. The menu tests
// build the menu from presetMenuItems and read it with JUCE's MenuItemIterator. They pass item ids
// to performPresetMenuChoice with the item lists the menu was built from. The store records loads,
// save and overwrite requests, and browser requests for the checks.
struct PresetStrip : BrowserTest
{
    void SetUp() override
    {
        BrowserTest::SetUp();
        strip = std::make_unique<KRPresetHeaderComp> (*store);
        strip->setBounds (0, 0, 480, 30);
    }

    void select (const juce::String& name, const juce::String& bank)
    {
        // A first argument of -1 selects by name and bank. The program-change roads below pass an
        // index with empty names instead.
        store->selectPreset (-1.0f, name, bank);
        testsupport::deliverPending();
    }

    juce::String shownName() const { return strip->nameLabel.getText(); }

    /** The menu items by text: whether each is enabled and ticked. */
    static std::map<juce::String, std::pair<bool, bool>> itemsOf (const juce::PopupMenu& menu)
    {
        std::map<juce::String, std::pair<bool, bool>> items;
        // Items are keyed by text, so items with equal text fold into one entry. Only top-level
        // items are seen, because the iterator does not enter submenus here.
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            items[i.getItem().text] = { i.getItem().isEnabled, i.getItem().isTicked };
        return items;
    }

    static juce::StringArray subMenuNames (const juce::PopupMenu& menu, const juce::String& title)
    {
        juce::StringArray names;
        // Gathers the texts of the submenu under the top-level item named title. With no such item
        // the result is empty.
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            if (i.getItem().text == title && i.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator j (*i.getItem().subMenu); j.next();)
                    names.add (j.getItem().text);
        return names;
    }

    std::unique_ptr<KRPresetHeaderComp> strip;
};
}

TEST_F (PresetStrip, PreviousAndNextStepWithoutWrappingAndTheNameFollows)
{
    // An empty bank names a factory preset, and Alpha Pad is first in the store's order.
    select ("Alpha Pad", {});
    EXPECT_EQ (shownName(), "Alpha Pad");

    strip->previousButton.triggerClick();
    testsupport::deliverPending();
    EXPECT_EQ (shownName(), "Alpha Pad") << "the first preset stays the first";
    // The two loads are the selection and the repeat load at the first preset.
    EXPECT_EQ (store->loadedFiles.size(), 2) << "and is loaded again";

    // Through every preset in the store's order, and no further.
    for (int i = 1; i <= store->allPresets.size(); ++i)
    {
        strip->nextButton.triggerClick();
        testsupport::deliverPending();
        // jmin holds the expected index at the last preset, so the click past the end must leave
        // the last preset showing.
        const auto& expected = store->allPresets.getReference (juce::jmin (i, store->allPresets.size() - 1));
        EXPECT_EQ (shownName(), expected.name);
        EXPECT_EQ (store->getPresetBank(), expected.bank);
    }

    store->presetModified = true;
    // Flipping presetChangedValue notifies the strip, and with presetModified set it appends ' *'
    // to the name.
    store->presetChangedValue = ! (bool) store->presetChangedValue.getValue();
    testsupport::deliverPending();
    EXPECT_EQ (shownName(), store->getPresetName() + " *");
}

TEST_F (PresetStrip, TheFavouriteButtonAddsAndRemovesTheCurrentPresetAndFollowsTheStore)
{
    struct Case
    {
        const char* name;
        const char* bank;
        bool favouriteAtStart;
    };
    // Bass One and Mine start as favourites. Each case clicks twice, so it ends where it began.
    const Case cases[] = { { "Bass One", "", true }, { "Lead Saw", "", false }, { "Mine", "User", true }, { "Stage", "Live", false } };

    for (const auto& c : cases)
    {
        select (c.name, c.bank);
        EXPECT_EQ (strip->favouriteButton->getToggleState(), c.favouriteAtStart) << c.name;

        strip->favouriteButton->triggerClick();
        testsupport::deliverPending();
        EXPECT_EQ (store->isInFavouritesList (c.name, c.bank), ! c.favouriteAtStart) << c.name;
        EXPECT_EQ (strip->favouriteButton->getToggleState(), ! c.favouriteAtStart) << c.name;

        strip->favouriteButton->triggerClick();
        testsupport::deliverPending();
        EXPECT_EQ (store->isInFavouritesList (c.name, c.bank), c.favouriteAtStart) << c.name;
        EXPECT_EQ (strip->favouriteButton->getToggleState(), c.favouriteAtStart) << c.name;
    }
}

TEST_F (PresetStrip, WithNoPresetNamedTheStarIsOffAndAClickOnItAddsNothing)
{
    // As an earlier star left the file: a nameless favourite.
    strip.reset();
    store.reset();
    const auto favourites = ScratchLibrary::applicationFolder().getChildFile ("Presets/Favorites");
    // The favourites file is rewritten before a new store reads it at start.
    ASSERT_TRUE (favourites.replaceWithText ("Bass One|;|;"));
    store = std::make_unique<RecordingStore>();
    store->initializePresetsInfo();
    strip = std::make_unique<KRPresetHeaderComp> (*store);

    select ("Bass One", {});
    ASSERT_TRUE (strip->favouriteButton->getToggleState());

    select ("Gone", "User"); // as a program change past the library's end: no preset named
    ASSERT_FALSE (store->hasCurrentPreset());
    EXPECT_FALSE (strip->favouriteButton->getToggleState()) << "the star is lit for no preset";

    strip->favouriteButton->triggerClick();
    testsupport::deliverPending();
    EXPECT_FALSE (strip->favouriteButton->getToggleState());
    // Only Bass One is in the store's favourite names.
    EXPECT_EQ (store->favouritePresetNames, juce::StringArray ("Bass One"));
    EXPECT_EQ (favourites.loadFileAsString(), "Bass One|;|;") << "a nameless favourite was added";
}

TEST_F (PresetStrip, SaveOverwritesOnlyAUserPresetWhoseFileExistsAndOtherwiseOpensTheDialog)
{
    struct Case
    {
        const char* name;
        const char* bank;
        bool removeFile;
        bool overwrites;
    };
    // A factory preset never overwrites, and a user preset with its file overwrites. A user preset
    // whose file was deleted after selection opens the save dialog.
    const Case cases[] = {
        { "Alpha Pad", "", false, false },
        { "Mine", "User", false, true },
        { "Solo", "Other", true, false },
    };

    for (const auto& c : cases)
    {
        select (c.name, c.bank);
        if (c.removeFile)
            juce::File (store->selectedPresetFile).deleteFile();

        const int overwrites = store->overwriteRequests, dialogs = store->saveDialogRequests;
        strip->saveButton->triggerClick();
        testsupport::deliverPending();

        EXPECT_EQ (store->overwriteRequests - overwrites, c.overwrites ? 1 : 0) << c.name;
        EXPECT_EQ (store->saveDialogRequests - dialogs, c.overwrites ? 0 : 1) << c.name;
        // The button stays on while the dialog is asked for. It is reset by hand so that the next
        // case starts with it off.
        EXPECT_EQ (strip->saveButton->getToggleState(), ! c.overwrites) << c.name << ": on until the dialog closes";
        strip->saveButton->setToggleState (false, juce::dontSendNotification);
    }
}

TEST_F (PresetStrip, BrowseShowsAndHidesTheBrowserAndEveryClickIsAnnounced)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    strip->addChangeListener (&counter);

    strip->browseButton->triggerClick();
    testsupport::deliverPending();
    strip->browseButton->triggerClick();
    testsupport::deliverPending();

    // true asks to show the browser and false to hide it, one request per click.
    EXPECT_EQ (store->browserRequests, juce::Array<bool> ({ true, false }));
    EXPECT_GE (counter.count, 2);
    strip->removeChangeListener (&counter);
}

TEST_F (PresetStrip, TheMenuListsEveryPresetAndOffersSaveOnlyForASavedUserPreset)
{
    select ("Alpha Pad", {});
    // presetMenuItems gives the lists the menu is built from.
    auto menu = store->buildPresetMenu (store->presetMenuItems());
    auto items = itemsOf (menu);

    EXPECT_EQ (subMenuNames (menu, "Factory Presets"), juce::StringArray ({ "Alpha Pad", "Bass One", "Lead Saw", "Shared" }));
    EXPECT_EQ (subMenuNames (menu, "User Presets"), store->userPresetNames);
    // In each item, first is enabled and second is ticked.
    EXPECT_FALSE (items["Save"].first) << "a factory preset";
    EXPECT_TRUE (items["Save as..."].first);
    EXPECT_TRUE (items.count ("Reveal Preset Folder"));
    EXPECT_FALSE (items["Browse Favorites Only"].second);

    select ("Mine", "User");
    EXPECT_TRUE (itemsOf (store->buildPresetMenu (store->presetMenuItems()))["Save"].first);

    // Once the user preset's file is deleted, Save is disabled again.
    juce::File (store->selectedPresetFile).deleteFile();
    EXPECT_FALSE (itemsOf (store->buildPresetMenu (store->presetMenuItems()))["Save"].first) << "its file has gone";

    // The favourites-only item toggles: the first choice ticks it, and the second clears
    // favouritesOnly.
    store->performPresetMenuChoice (KRPresetHandler::favouritesOnlyItem, {});
    EXPECT_TRUE (itemsOf (store->buildPresetMenu (store->presetMenuItems()))["Browse Favorites Only"].second);
    store->performPresetMenuChoice (KRPresetHandler::favouritesOnlyItem, {});
    EXPECT_FALSE (store->favouritesOnly);
}

TEST_F (PresetStrip, MenuChoicesLoadTheRightPresetAndNeverAnEmptyPath)
{
    // factoryBase + 1 is the second factory item, allPresets[1], which is Bass One.
    store->performPresetMenuChoice (KRPresetHandler::factoryBase + 1, store->presetMenuItems());
    EXPECT_EQ (store->getPresetName(), "Bass One");
    EXPECT_EQ (store->lastLoaded(), store->allPresets[1].filePath);

    // Every user item, "Shared" in two lists and "Drone" / "drone" included,
    // loads its own preset.
    for (int j = 0; j < store->userPresets.size(); ++j)
    {
        const auto expected = store->userPresets[j];
        store->performPresetMenuChoice (KRPresetHandler::userBase + j, store->presetMenuItems());
        EXPECT_EQ (store->getPresetName(), expected.name) << j;
        EXPECT_EQ (store->getPresetBank(), expected.bank) << j;
        EXPECT_EQ (store->lastLoaded(), expected.filePath) << j;
    }

    const int loads = store->loadedFiles.size();
    // Ids past each list's end, and 0, load nothing.
    for (const int stale : { KRPresetHandler::userBase + 99, KRPresetHandler::factoryBase + 99, 0 })
        store->performPresetMenuChoice (stale, store->presetMenuItems());

    EXPECT_EQ (store->loadedFiles.size(), loads);

    // saveAsItem asks for the save dialog, the first such request in this test.
    store->performPresetMenuChoice (KRPresetHandler::saveAsItem, {});
    EXPECT_EQ (store->saveDialogRequests, 1);
}

// "Reveal Preset Folder" hands the presets folder (made when missing) to the
// desktop's opener; when the desktop cannot show it, the player is told why
// and where the folder is.
TEST_F (PresetStrip, RevealHandsThePresetsFolderToTheDesktopAndSaysWhereItIsWhenItCannotBeShown)
{
    const auto folder = ScratchLibrary::userPresets();
    const struct
    {
        const char* opener;
        int status;
        bool missing;
        const char* why; // in what the player is told; none when empty
    } cases[] = {
        { "shows it", 0, false, "" },
        { "finds no program for it", 3, false, "the desktop found no program to open it" },
        { "is not installed", 0, true, "the desktop's opener \"xdg-open\" is not installed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opener);
        // Each case's opener returns status, or is absent when missing is true. recordedArguments
        // gives what it was called with.
        testsupport::StandInOpener opener (c.status, c.missing);
        juce::StringArray told;
        store->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
        // The folder is deleted before every case, so the reveal has to make it.
        folder.deleteRecursively();

        store->performPresetMenuChoice (KRPresetHandler::revealFolderItem, {});
        // The wait ends when something is reported, or after 1000 when nothing should be and 5000
        // when a message is due.
        pumpUntil ([&told] { return ! told.isEmpty(); }, juce::String (c.why).isEmpty() ? 1000 : 5000);
        store->setProblemReporter ({});

        EXPECT_TRUE (folder.isDirectory()) << "made when missing";
        if (! c.missing)
        {
            // Only an installed opener records arguments, here just the folder's full path.
            EXPECT_EQ (opener.recordedArguments(), juce::StringArray (folder.getFullPathName()));
        }

        if (juce::String (c.why).isEmpty())
        {
            EXPECT_EQ (told.joinIntoString ("\n"), "");
        }
        else
        {
            EXPECT_EQ (told.joinIntoString ("\n"),
                       "Reveal Preset Folder: The preset folder could not be shown: " + juce::String (c.why) + ". It is:\n" + folder.getFullPathName());
        }
    }
}

TEST_F (PresetStrip, LaysItsButtonsOutAlongTheHeaderStrip)
{
    // The buttons are 30 square, and each overlaps its neighbour by two pixels: previous spans 0
    // to 30 and next 28 to 58.
    EXPECT_EQ (strip->previousButton.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
    EXPECT_EQ (strip->nextButton.getBounds(), juce::Rectangle<int> (28, 0, 30, 30));
    EXPECT_EQ (strip->comboPicture.getBounds(), juce::Rectangle<int> (57, 0, 187, 30));
    EXPECT_EQ (strip->nameLabel.getBounds(), juce::Rectangle<int> (65, 0, 156, 30));
    EXPECT_EQ (strip->browseButton->getBounds(), juce::Rectangle<int> (242, 0, 30, 30));
    EXPECT_EQ (strip->saveButton->getBounds(), juce::Rectangle<int> (270, 0, 30, 30));
    EXPECT_EQ (strip->favouriteButton->getBounds(), juce::Rectangle<int> (298, 0, 30, 30));
    EXPECT_EQ (strip->nameLabel.getFont().getHeight(), 12.0f);
}

TEST_F (PresetStrip, AMenuItemChoosesThePresetItShowedAfterTheLibraryChangedWhileTheMenuWasOpen)
{
    // Each road takes one preset off the lists while a menu built before is open.
    const struct
    {
        const char* what;
        bool factory; // the preset taken off: the second factory preset, else the second user preset
        // Each road takes the preset off the store's lists after the menu was built.
        std::function<void (RecordingStore&, const preset& gone)> road;
    } roads[] = {
        { "a program change onto a user preset whose file is gone", false,
          [] (RecordingStore& s, const preset& gone) { s.selectPreset ((float) s.getPresetIndex (gone.name, gone.bank), {}, {}); } },
        { "a program change onto a factory preset whose file is gone", true,
          [] (RecordingStore& s, const preset& gone) { s.selectPreset ((float) s.getPresetIndex (gone.name, gone.bank), {}, {}); } },
        { "a click on the row of a preset whose file is gone", false,
          [] (RecordingStore& s, const preset& gone) { s.selectPreset (-1.0f, gone.name, gone.bank); } },
        { "stepping onto a preset whose file is gone", false, [] (RecordingStore& s, const preset& gone) {
             // Selects the preset before the gone one, then steps one forward onto it.
             s.selectPreset ((float) s.getPresetIndex (gone.name, gone.bank) - 1.0f, {}, {});
             s.stepThroughPresets (+1);
         } },
        { "favourites-only stepping onto a preset whose file is gone", false, [] (RecordingStore& s, const preset& gone) {
             // The gone preset is starred, then the steps run with favouritesOnly set, from Mine.
             s.AddToFavourites (gone.name, gone.bank);
             s.favouritesOnly = true;
             s.selectPreset (-1.0f, "Mine", "User");
             s.stepThroughPresets (+1);
         } },
        { "a deletion in the browser", false, [] (RecordingStore& s, const preset& gone) {
             juce::File (gone.filePath).replaceWithText ("<VelmoraAU/>"); // there again, to be deleted
             EXPECT_TRUE (s.deleteUserPreset (gone).wasOk());
         } },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);
        strip.reset();
        // The strip is dropped first, as it was built on the store that SetUp replaces. Each road
        // then gets a fresh store and strip.
        SetUp();

        // Index 1 of either list, which the menu shows second in its submenu, as the assertion
        // checks.
        const auto gone = r.factory ? store->allPresets[1] : store->userPresets[1];
        const auto shown = store->presetMenuItems();
        const auto menu = store->buildPresetMenu (shown);
        ASSERT_EQ (subMenuNames (menu, r.factory ? "Factory Presets" : "User Presets")[1], gone.name);

        // The file is deleted before the road runs, so every road meets a preset whose file is
        // gone.
        juce::File (gone.filePath).deleteFile();
        r.road (*store, gone);
        ASSERT_EQ (store->getPresetFromAllPresets (gone.name, gone.bank).name, juce::String()) << "taken off the lists";

        // Every item of the menu still open, chosen in turn.
        const auto choose = [&] (int id, const juce::String& name, const juce::String& bank) {
            SCOPED_TRACE (name + " in \"" + bank + "\"");
            const int loads = store->loadedFiles.size();
            // The menu's own lists go with the id, so each id maps to what the menu showed and not
            // to the store's changed lists.
            store->performPresetMenuChoice (id, shown);

            // The item of the gone preset loads nothing. Every other item loads the preset with
            // its own name and bank.
            if (name == gone.name && bank == gone.bank)
            {
                EXPECT_EQ (store->loadedFiles.size(), loads) << "the item of the preset gone loaded " << store->lastLoaded();
                return;
            }

            EXPECT_EQ (store->getPresetName(), name);
            EXPECT_EQ (store->getPresetBank(), bank);
            EXPECT_EQ (store->lastLoaded(), store->getPresetFromAllPresets (name, bank).filePath);
        };

        // Factory items are chosen by factoryBase + i with an empty bank.
        for (int i = 0; i < shown.factory.size(); ++i)
            choose (KRPresetHandler::factoryBase + i, shown.factory[i], {});

        // User items are chosen by userBase + j with the bank the menu showed.
        for (int j = 0; j < shown.user.size(); ++j)
            choose (KRPresetHandler::userBase + j, shown.user[j].name, shown.user[j].bank);
    }
}
