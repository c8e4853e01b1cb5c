// Every action that writes, makes or removes a preset file or a bank folder
// leaves the factory presets as they are, however a path leads among them,
// and says why when it refuses.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"
#include "support/ScopedUnreadable.h"

#include <algorithm>
#include <map>

using namespace browsertest;

namespace
{
/** Every entry below the factory folder, hidden ones too, with its content. */
std::map<juce::String, juce::String> factoryContents()
{
    std::map<juce::String, juce::String> contents;
    const auto factory = ScratchLibrary::factoryFolder();

    for (const auto& entry : juce::RangedDirectoryIterator (factory, true, "*", juce::File::findFilesAndDirectories))
        contents[entry.getFile().getRelativePathFrom (factory)] = entry.isDirectory() ? juce::String ("(folder)")
                                                                                      : entry.getFile().loadFileAsString();

    return contents;
}

/** `target` as a symbolic link at `link`, the link's folder made first. */
void link (const juce::File& link, const juce::String& target)
{
    link.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File::createSymbolicLink (link, target, true)) << link.getFullPathName();
}

/** Replaces the user presets folder, banks and all, with a link to `target`. */
void userPresetsLeadTo (const juce::File& target)
{
    ASSERT_TRUE (ScratchLibrary::userPresets().deleteRecursively());
    link (ScratchLibrary::userPresets(), target.getFullPathName());
}
} // namespace

TEST (TheFactoryPresets, AreNeverChangedWhateverActionAndWhicheverPathLeadsThereAndARefusalSaysWhy)
{
    const auto factory = [] { return ScratchLibrary::factoryFolder(); };
    const auto user = [] { return ScratchLibrary::userPresets(); };

    enum Road
    {
        linkedFile,
        linkedBank,
        climbingBank,
        linkedFactorySubfolder,
        presetsFolderInResources,
        levelAboveIsFactory,
        presetsFolderIsFactory,
        presetsFolderIsResources,
        unreadableBank,
        unsearchablePresetsFolder
    };

    const char* const intoFactory = "leads into the factory presets, which are never changed.";
    const char* const notReadable = "could not be read: permission denied.";

    // How a path leads among the factory presets (or cannot be told to lead
    // anywhere), laid on disk before the start; the listed user preset it
    // reaches (none when nothing is listed that way); the folder the player
    // may not read or search from after the start on, if any; and why a
    // refusal on that road is made.
    const struct
    {
        const char* what;
        std::function<void()> lay;
        const char* name;
        const char* bank;
        std::function<juce::File()> locked;
        const char* why;
    } roads[] = {
        { "a preset file that is a link to a factory preset",
          [&] { link (user().getChildFile ("User/Linked.Velmora"), factory().getChildFile ("Alpha Pad.Velmora").getFullPathName()); },
          "Linked", "User", nullptr, intoFactory },
        { "a bank that is a link to the factory folder",
          [&] { link (user().getChildFile ("Shortcut"), factory().getFullPathName()); }, "Alpha Pad", "Shortcut", nullptr, intoFactory },
        { "a bank linked by a relative path that climbs there with ..",
          [&] { link (user().getChildFile ("Climb"), factory().getRelativePathFrom (user())); }, "Bass One", "Climb", nullptr, intoFactory },
        { "a bank that is a link to a folder inside the factory folder",
          [&] { link (user().getChildFile ("Pads Link"), factory().getChildFile ("Pads").getFullPathName()); }, "Warm", "Pads Link",
          nullptr, intoFactory },
        { "the user presets folder, a link to the resources' presets folder that holds the factory folder",
          [&] { userPresetsLeadTo (factory().getParentDirectory()); }, "Alpha Pad", "Factory", nullptr, intoFactory },
        { "a level above the user presets folder, a link to the factory folder",
          [&] {
              ASSERT_TRUE (user().getParentDirectory().deleteRecursively());
              link (user().getParentDirectory(), factory().getFullPathName());
          },
          "", "", nullptr, intoFactory },
        { "the user presets folder, a link to the factory folder", [&] { userPresetsLeadTo (factory()); }, "Warm", "Pads", nullptr,
          intoFactory },
        { "the user presets folder, a link to the resources folder, so that its bank \"Presets\" holds the factory folder",
          [&] { userPresetsLeadTo (ScratchLibrary::resources()); }, "", "Presets", nullptr, intoFactory },
        { "a bank the player may not read or search", [] {}, "Stage", "Live", [&] { return user().getChildFile ("Live"); },
          notReadable },
        { "a user presets folder the player may not search", [] {}, "", "User", [&] { return user(); }, notReadable },
    };

    enum Action
    {
        save,
        saveAsNew,
        saveAsItsName,
        deletePreset,
        deleteBank,
        newBank
    };

    const char* actions[] = { "Save", "Save As a new preset", "Save As under its own name", "Delete Preset", "Delete Bank",
                              "a new bank" };

    const struct
    {
        Road road;
        Action action;
        bool done; // else refused, saying why
    } cases[] = {
        { linkedFile, save, true },
        { linkedFile, saveAsItsName, true },
        { linkedFile, deletePreset, true },
        { linkedFile, deleteBank, true },
        { linkedBank, save, false },
        { linkedBank, saveAsNew, false },
        { linkedBank, saveAsItsName, false },
        { linkedBank, deletePreset, false },
        { linkedBank, deleteBank, true }, // the link goes, nothing it leads to
        { climbingBank, saveAsNew, false },
        { climbingBank, deletePreset, false },
        { climbingBank, deleteBank, true },
        { linkedFactorySubfolder, save, false },
        { linkedFactorySubfolder, deletePreset, false },
        { presetsFolderInResources, saveAsNew, false },
        { presetsFolderInResources, deletePreset, false },
        { presetsFolderInResources, deleteBank, false },
        { levelAboveIsFactory, newBank, false },
        { levelAboveIsFactory, saveAsNew, false },
        { presetsFolderIsFactory, deletePreset, false },
        { presetsFolderIsFactory, deleteBank, false },
        { presetsFolderIsFactory, newBank, false },
        { presetsFolderIsResources, deleteBank, false },
        { unreadableBank, saveAsNew, false },
        { unreadableBank, saveAsItsName, false },
        { unreadableBank, deleteBank, false },
        { unsearchablePresetsFolder, saveAsNew, false },
        { unsearchablePresetsFolder, newBank, false },
    };

    for (const auto& c : cases)
    {
        const auto& r = roads[c.road];
        SCOPED_TRACE (juce::String (actions[c.action]) + " through " + r.what);

        ScratchLibrary::write();
        ScratchLibrary::writePreset (factory().getChildFile ("Pads/Warm.Velmora"), "Pad");
        ASSERT_TRUE (factory().getChildFile ("Empty").createDirectory());                                        // the start tidies empty banks away
        ASSERT_TRUE (factory().getChildFile ("Pads/.Warm.Velmora.tmp-1a2b3c4d").replaceWithText ("<VelmoraAU")); // and leftovers of saves
        r.lay();
        const auto before = factoryContents();

        auto processor = createAnalogPluginProcessor(); // a start with these folders
        pumpUntil ([&processor] { return ! processor->pendingDefaultPresetActive; });
        PresetBrowser page ("PRESETS BROWSER", *processor);
        juce::StringArray told;
        processor->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

        const juce::String name (r.name), bank (r.bank);
        const auto target = name.isEmpty() ? preset() : processor->getPresetFromAllPresets (name, bank);
        if (name.isNotEmpty())
        {
            ASSERT_EQ (target.name, name) << "not listed";
        }

        std::unique_ptr<testsupport::ScopedUnreadable> locked;
        if (r.locked != nullptr)
        {
            locked = std::make_unique<testsupport::ScopedUnreadable> (r.locked());
            ASSERT_TRUE (locked->active) << "the folder could not be locked";
        }

        const auto saveAs = [&] (const juce::String& savedName, const juce::String& savedBank) {
            SaveComponent dialog (nullptr, *processor);
            dialog.fillFrom (target);
            dialog.nameField->setText (savedName, juce::dontSendNotification);
            dialog.bankPicker.updateUserBanksUI (savedBank);
            return dialog.onSavePresetBtnClick();
        };

        const auto entry = juce::File (user().getFullPathName() + "/" + bank + "/" + name + ".Velmora");
        auto& details = page.detailsColumn.panel;
        bool done = false;

        switch (c.action)
        {
            case save:
                processor->selectPreset (-1.0f, name, bank);
                processor->presetModified = true;
                processor->performPresetMenuChoice (KRPresetHandler::saveItem, {});
                done = processor->lastPresetWrite.wasOk();
                if (done)
                {
                    EXPECT_TRUE (entry.existsAsFile() && ! entry.isSymbolicLink()) << "the link was not replaced";
                }
                break;
            case saveAsNew:
                done = saveAs ("Fresh", name.isEmpty() ? "User" : bank);
                break;
            case saveAsItsName:
                done = saveAs (name, bank);
                if (done)
                {
                    EXPECT_TRUE (entry.existsAsFile() && ! entry.isSymbolicLink()) << "the link was not replaced";
                }
                break;
            case deletePreset:
                details.updateUI (target);
                EXPECT_EQ (details.deleteButton->isVisible(), c.done) << "offered to delete what it cannot delete";
                done = details.deletePreset (target); // the question answered all the same
                if (done)
                {
                    EXPECT_FALSE (entry.exists() || entry.isSymbolicLink()) << "the link is still there";
                }
                break;
            case deleteBank:
                done = page.banksList.banks.deleteBank (bank);
                if (done)
                {
                    EXPECT_FALSE (user().getChildFile (bank).exists() || user().getChildFile (bank).isSymbolicLink());
                }
                break;
            case newBank:
            {
                SaveComponent dialog (nullptr, *processor);
                auto& picker = dialog.bankPicker;
                picker.onRefusal = [&told] (const juce::String& message) { told.add ("Save Preset: " + message); };
                picker.buttonClicked (&picker.addButton);
                picker.entryField.setText ("Night", false);
                picker.textEditorReturnKeyPressed (picker.entryField);
                done = told.isEmpty();

                // A bank that could not be made is offered nowhere.
                juce::StringArray offered;
                for (int i = 0; i < picker.bankList->getNumItems(); ++i)
                    offered.add (picker.bankList->getItemText (i));
                auto& myBanks = page.banksList.banks;
                myBanks.userBankBtnUpdates();
                const bool shown = std::any_of (myBanks.bankButtons.begin(), myBanks.bankButtons.end(),
                                                [] (const auto& button) { return button->getName() == "Night"; });
                EXPECT_EQ (processor->bankNames.contains ("Night"), done) << "in the store's banks";
                EXPECT_EQ (offered.contains ("Night"), done) << "in the save dialog's banks";
                EXPECT_EQ (shown, done) << "under My Banks";
                break;
            }
        }

        locked.reset();

        EXPECT_EQ (factoryContents(), before) << "the factory presets were changed";
        EXPECT_EQ (done, c.done);

        if (c.done)
        {
            EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
        }
        else
        {
            EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");
            EXPECT_TRUE (told[0].contains (r.why)) << told[0];
            EXPECT_EQ (told[0].contains (intoFactory), r.why == intoFactory) << "a false reason: " << told[0];
        }
    }
}

TEST (TheFactoryPresets, AreNeverChangedThroughTheStoresOwnListAndOptionFiles)
{
    const auto factory = [] { return ScratchLibrary::factoryFolder(); };
    const auto data = [] { return ScratchLibrary::applicationFolder().getChildFile ("Presets"); };

    enum Action
    {
        quit,          // the store writes its lists as the program ends
        favouriteAdded // written at once; refused, the player is told
    };

    const auto favouritesLeadTo = [&] (const juce::String& factoryEntry) {
        ASSERT_TRUE (data().getChildFile ("Favorites").deleteFile());
        link (data().getChildFile ("Favorites"), factory().getChildFile (factoryEntry).getFullPathName());
    };

    const struct
    {
        const char* what;
        std::function<void()> lay;
        Action action;
    } cases[] = {
        { "the favourites file, a link to a factory preset", [&] { favouritesLeadTo ("Alpha Pad.Velmora"); }, quit },
        { "the favourites file, a link to a file not yet in the factory folder", [&] { favouritesLeadTo ("Favorites"); }, quit },
        { "the favourites file, a link to a file not yet in the factory folder", [&] { favouritesLeadTo ("Favorites"); },
          favouriteAdded },
        { "the option folder, a link to the factory folder",
          [&] { link (data().getChildFile ("UserStyles"), factory().getFullPathName()); }, quit },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + (c.action == quit ? ", at quit" : ", a favourite added"));

        ScratchLibrary::write();
        c.lay();
        const auto before = factoryContents();

        auto processor = createAnalogPluginProcessor();
        pumpUntil ([&processor] { return ! processor->pendingDefaultPresetActive; });
        juce::StringArray told;
        processor->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

        if (c.action == favouriteAdded)
        {
            processor->AddToFavourites ("Lead Saw", {});
            EXPECT_FALSE (processor->isInFavouritesList ("Lead Saw", {})) << "listed, though it was never kept";
            EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");
            EXPECT_TRUE (told[0].startsWith ("Favourites: The favourites could not be saved")) << told[0];
            EXPECT_TRUE (told[0].contains ("leads into the factory presets, which are never changed.")) << told[0];
        }

        processor.reset();

        EXPECT_EQ (factoryContents(), before) << "the factory presets were changed";
    }
}
