// Every action that writes, makes or removes a preset file or a bank folder
// leaves the factory presets as they are, however a path leads among them,
// and says why when it refuses.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"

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
        presetsFolderIsFactory
    };

    // How a path leads among the factory presets, laid on disk before the
    // start; and the listed user preset it reaches (none when nothing is
    // listed that way).
    const struct
    {
        const char* what;
        std::function<void()> lay;
        const char* name;
        const char* bank;
    } roads[] = {
        { "a preset file that is a link to a factory preset",
          [&] { link (user().getChildFile ("User/Linked.Velmora"), factory().getChildFile ("Alpha Pad.Velmora").getFullPathName()); },
          "Linked", "User" },
        { "a bank that is a link to the factory folder",
          [&] { link (user().getChildFile ("Shortcut"), factory().getFullPathName()); }, "Alpha Pad", "Shortcut" },
        { "a bank linked by a relative path that climbs there with ..",
          [&] { link (user().getChildFile ("Climb"), factory().getRelativePathFrom (user())); }, "Bass One", "Climb" },
        { "a bank that is a link to a folder inside the factory folder",
          [&] { link (user().getChildFile ("Pads Link"), factory().getChildFile ("Pads").getFullPathName()); }, "Warm", "Pads Link" },
        { "the user presets folder, a link to the resources' presets folder that holds the factory folder",
          [&] { userPresetsLeadTo (factory().getParentDirectory()); }, "Alpha Pad", "Factory" },
        { "a level above the user presets folder, a link to the factory folder",
          [&] {
              ASSERT_TRUE (user().getParentDirectory().deleteRecursively());
              link (user().getParentDirectory(), factory().getFullPathName());
          },
          "", "" },
        { "the user presets folder, a link to the factory folder", [&] { userPresetsLeadTo (factory()); }, "Warm", "Pads" },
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
                break;
            }
        }

        EXPECT_EQ (factoryContents(), before) << "the factory presets were changed";
        EXPECT_EQ (done, c.done);

        if (c.done)
        {
            EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
        }
        else
        {
            EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");
            EXPECT_TRUE (told[0].contains ("leads into the factory presets, which are never changed.")) << told[0];
        }
    }
}
