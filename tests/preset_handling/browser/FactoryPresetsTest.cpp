// Every action that writes, makes or removes a preset file or a bank folder
// leaves the factory presets as they are, however a path leads among them,
// and says why when it refuses: the system's own reason, in one wording.

#include "BrowserFixture.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "preset_handling/browser/SaveComponent.h"
#include "support/ScopedMount.h"
#include "support/ScopedUnreadable.h"

#include <algorithm>
#include <map>

using namespace browsertest;

namespace
{
/** Every entry below `folder`, hidden ones too, with its content; a link
    as the link it is, never followed. */
std::map<juce::String, juce::String> contentsOf (const juce::File& folder)
{
    // The keys are paths relative to `folder`, so two snapshots compare entry by entry. Any entry
    // added, removed or changed, including a link pointed somewhere else, makes the maps differ.
    std::map<juce::String, juce::String> contents;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto f = entry.getFile();
        contents[f.getRelativePathFrom (folder)] = f.isSymbolicLink()  ? "(link to " + f.getNativeLinkedTarget() + ")"
                                                 : entry.isDirectory() ? juce::String ("(folder)")
                                                                       : f.loadFileAsString();
    }

    return contents;
}

// This is a snapshot of the scratch factory folder, taken before an action and compared after it.
std::map<juce::String, juce::String> factoryContents()
{
    return contentsOf (ScratchLibrary::factoryFolder());
}

// This is the reason every refusal on a road into the factory presets must give. Roads hold this
// same pointer, so the test can compare against it directly.
constexpr const char* intoFactory = "leads into the factory presets, which are never changed.";

/** A cause laid on disk after the start, undone when `guard` goes;
    `made` says whether this machine could make it. */
struct Cause
{
    // The guard is type-erased, so any scoped helper can be held here; its destructor undoes the
    // cause when the last copy is released, for example by `cause = {}`. By default `made` is
    // true, so a road with no later cause always runs.
    std::shared_ptr<void> guard;
    bool made = true;
    const char* why = ""; ///< why not, for the skip
};

template <typename Scoped, typename... Args>
Cause causeOf (const char* why, Args&&... args)
{
    // `made` is taken from the helper's `active`. The guard is kept even when nothing was made, so
    // the helper's destructor still runs.
    auto scoped = std::make_shared<Scoped> (std::forward<Args> (args)...);
    const bool made = scoped->active;
    return { std::move (scoped), made, why };
}

/** The bank `folder` on a small disk of its own holding what it held, full
    to the last byte: every write into it finds no room. */
Cause fullDisk (const juce::File& folder)
{
    // Only the bank's files, not its subfolders, are read before mounting, because the new disk
    // hides whatever the folder held.
    std::map<juce::String, juce::MemoryBlock> held;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
        f.loadFileAsData (held[f.getFileName()]);

    auto disk = causeOf<testsupport::ScopedMount> ("this machine cannot mount a tmpfs", folder, testsupport::ScopedMount::smallDisk,
                                                   size_t (64 * 1024));
    // If mounting fails, the test returns at once with `made` false and the folder left as it was.
    if (! disk.made)
        return disk;

    // The held files are copied onto the new disk before filling it, so they still fit and the
    // bank still lists its presets.
    for (const auto& [name, data] : held)
        folder.getChildFile (name).replaceWithData (data.getData(), data.getSize());

    // The filler takes the rest of the disk, so the next write into the bank finds no room.
    testsupport::ScopedMount::fillUp (folder.getChildFile (".filler"));
    return disk;
}

/** `target` as a symbolic link at `link`, the link's folder made first. */
void link (const juce::File& link, const juce::String& target)
{
    // The link's folder is made first so the link can be created. The `true` argument lets the
    // link replace whatever is already at that path.
    link.getParentDirectory().createDirectory();
    ASSERT_TRUE (juce::File::createSymbolicLink (link, target, true)) << link.getFullPathName();
}

/** Replaces the user presets folder, banks and all, with a link to `target`. */
void userPresetsLeadTo (const juce::File& target)
{
    // The real folder is deleted first so the link can take its place.
    ASSERT_TRUE (ScratchLibrary::userPresets().deleteRecursively());
    link (ScratchLibrary::userPresets(), target.getFullPathName());
}
} // namespace

TEST (TheFactoryPresets, AreNeverChangedWhateverActionAndWhicheverPathLeadsThereAndARefusalSaysWhy)
{
    const auto factory = [] { return ScratchLibrary::factoryFolder(); };
    const auto user = [] { return ScratchLibrary::userPresets(); };

    // The roads index `roads[]` by position, so this order must match the table's entries one for
    // one.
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
        unsearchablePresetsFolder,
        readOnlyBank,
        readOnlyPresetsFolder,
        readOnlyMount,
        fullBankDisk,
        factoryLinkMadeWhileRunning,
        linkToAMissingPlace,
        bankBecameALinkToAMissingPlace,
        refusedBankName,
        hiddenBankName
    };

    // These fragments are matched with `contains` against the one report a refused action makes.
    const char* const notReadable = "could not be read: permission denied.";
    const char* const permissionDenied = ": permission denied.";
    const char* const readOnlyFileSystem = ": read-only file system.";
    const char* const diskFull = ": the disk is full.";
    const auto bankFolder = [&user] (const char* name) { return user().getChildFile (name); };

    // How a path leads among the factory presets (or cannot be told to lead
    // anywhere, or the disk refuses), laid on disk before the start; the user
    // preset it reaches (none when nothing is reached that way); what is
    // laid after the start, if anything (a folder the player may not read,
    // search or write, a full or read-only disk, a link made meanwhile); why
    // a refusal on that road is made; the bank typed for a new bank; and
    // whether the store can tell before it tries (the browser then offers
    // no deletion).
    const struct
    {
        const char* what;
        std::function<void()> lay;
        const char* name;
        const char* bank;
        std::function<Cause()> after;
        const char* why;
        // `typed` is used only for "a new bank". `foreseen` is false on roads where the refusal
        // only shows when the write is tried, so the test does not check there whether the browser
        // offered the deletion.
        const char* typed = "Night";
        bool foreseen = true;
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
              // The whole level above the user presets folder is removed and replaced by a link,
              // so the user presets folder now resolves inside the factory folder.
              ASSERT_TRUE (user().getParentDirectory().deleteRecursively());
              link (user().getParentDirectory(), factory().getFullPathName());
          },
          "", "", nullptr, intoFactory },
        { "the user presets folder, a link to the factory folder", [&] { userPresetsLeadTo (factory()); }, "Warm", "Pads", nullptr,
          intoFactory },
        { "the user presets folder, a link to the resources folder, so that its bank \"Presets\" holds the factory folder",
          [&] { userPresetsLeadTo (ScratchLibrary::resources()); }, "", "Presets", nullptr, intoFactory },
        { "a bank the player may not read or search", [] {}, "Stage", "Live",
          [&] { return causeOf<testsupport::ScopedUnreadable> ("", bankFolder ("Live")); }, notReadable },
        { "a user presets folder the player may not search", [] {}, "", "User",
          [&] { return causeOf<testsupport::ScopedUnreadable> ("", user()); }, notReadable },
        { "a bank the player may not write", [] {}, "Stage", "Live",
          [&] { return causeOf<testsupport::ScopedReadOnly> ("permissions bind nobody here", bankFolder ("Live")); }, permissionDenied,
          "Night", false },
        { "a user presets folder the player may not write", [] {}, "", "User",
          [&] { return causeOf<testsupport::ScopedReadOnly> ("permissions bind nobody here", user()); }, permissionDenied,
          "Night", false },
        { "a bank on a disk mounted read-only", [] {}, "Stage", "Live",
          [&] {
              // The bank is mounted again as a read-only view of itself, so writing into it fails
              // with the file system's read-only error.
              return causeOf<testsupport::ScopedMount> ("this machine cannot mount", bankFolder ("Live"),
                                                        testsupport::ScopedMount::readOnlyView);
          },
          readOnlyFileSystem, "Night", false },
        { "a bank on a full disk", [] {}, "Stage", "Live", [&] { return fullDisk (bankFolder ("Live")); }, diskFull, "Night", false },
        { "a bank that is a link to the factory folder, made while the program runs", [] {}, "Alpha Pad", "FacLink",
          [&] {
              // The link is made only after the start, so the store has never seen it as it built
              // its lists.
              link (bankFolder ("FacLink"), factory().getFullPathName());
              // There is nothing to undo, and a default Cause counts as made, so the case always
              // runs.
              return Cause();
          },
          intoFactory },
        { "a bank name held by a link to a place that is not there",
          [&] { link (bankFolder ("Ghost"), user().getSiblingFile ("Gone Place").getFullPathName()); }, "", "Ghost", nullptr,
          "which is not there.", "Ghost" },
        { "a listed bank replaced by a link to a place that is not there while the program runs",
          [&] { ScratchLibrary::writePreset (bankFolder ("Ghost").getChildFile ("Echo.Velmora"), "Pad"); }, "", "Ghost",
          [&] {
              // `EXPECT` is used here instead of `ASSERT`, because ASSERT macros only work in
              // functions returning void, and this lambda returns a Cause.
              EXPECT_TRUE (bankFolder ("Ghost").deleteRecursively());
              link (bankFolder ("Ghost"), user().getSiblingFile ("Gone Place").getFullPathName());
              return Cause();
          },
          "which is not there.", "Ghost" },
        { "a bank name with a slash", [] {}, "", "User", nullptr, "bank name \"Pads/Leads\" must not contain", "Pads/Leads" },
        { "a hidden bank name", [] {}, "", ".hidden", nullptr, "bank name \".hidden\" must not start with", ".hidden" },
    };

    // The actions index `actions[]` by position, which gives each trace line the action's name.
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
        // `done` is the expected result. Refused cases must also report exactly once, give the
        // road's `why` and leave the user presets as they were.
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
        { readOnlyBank, save, false },
        { readOnlyBank, saveAsNew, false },
        { readOnlyBank, deletePreset, false },
        { readOnlyBank, deleteBank, false },
        { readOnlyPresetsFolder, newBank, false },
        { readOnlyMount, save, false },
        { readOnlyMount, saveAsNew, false },
        { readOnlyMount, deletePreset, false },
        { readOnlyMount, deleteBank, false },
        { fullBankDisk, save, false },
        { fullBankDisk, saveAsNew, false },
        { factoryLinkMadeWhileRunning, saveAsItsName, false },
        { factoryLinkMadeWhileRunning, saveAsNew, false },
        { linkToAMissingPlace, newBank, false },
        { bankBecameALinkToAMissingPlace, newBank, false },
        { bankBecameALinkToAMissingPlace, saveAsNew, false },
        { refusedBankName, newBank, false },
        { hiddenBankName, newBank, false },
        { hiddenBankName, saveAsNew, false },
    };

    for (const auto& c : cases)
    {
        const auto& r = roads[c.road];
        // Every failure in this round is labelled with the action and the road that led to it.
        SCOPED_TRACE (juce::String (actions[c.action]) + " through " + r.what);

        // The library is written afresh each round, so no round inherits the previous round's
        // links, mounts or deletions.
        ScratchLibrary::write();
        ScratchLibrary::writePreset (factory().getChildFile ("Pads/Warm.Velmora"), "Pad");
        ASSERT_TRUE (factory().getChildFile ("Empty").createDirectory());                                        // the start tidies empty banks away
        ASSERT_TRUE (factory().getChildFile ("Pads/.Warm.Velmora.tmp-1a2b3c4d").replaceWithText ("<VelmoraAU")); // and leftovers of saves
        r.lay();
        // The snapshot is taken after the road is laid but before the start, so whatever the start
        // itself does to the factory folder counts as a change too.
        const auto before = factoryContents();

        auto processor = createAnalogPluginProcessor(); // a start with these folders
        // The test waits for the default preset to finish loading before building the browser. The
        // wait's result is not checked.
        pumpUntil ([&processor] { return ! processor->pendingDefaultPresetActive; });
        PresetBrowser page ("PRESETS BROWSER", *processor);
        juce::StringArray told;
        // Each report the store makes from here on is collected as "title: message", in the form
        // the checks below split at the first ": ".
        processor->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

        const juce::String name (r.name), bank (r.bank);
        // The store is asked for the preset only when the road names one and its bank was listed
        // at the start. Otherwise the target is an empty `preset()`.
        const bool listed = name.isNotEmpty() && processor->bankNames.contains (bank);
        const auto target = listed ? processor->getPresetFromAllPresets (name, bank) : preset();
        if (listed)
        {
            ASSERT_EQ (target.name, name) << "not listed";
        }

        Cause cause;
        // The later cause is laid after the start, so the store's lists show the folders as they
        // were before it. It holds until `cause = {}` below.
        if (r.after != nullptr)
            cause = r.after();
        if (! cause.made)
        {
            // A cause that cannot be made skips only this round. The line mimics gtest's skip
            // marker, because GTEST_SKIP would end the whole test.
            std::cout << "[  SKIPPED ] " << actions[c.action] << " through " << r.what << ": " << cause.why << "\n";
            continue;
        }

        // This fills a save form from the target, types the name and the bank, and presses Save,
        // returning whether the preset was saved.
        const auto saveAs = [&] (const juce::String& savedName, const juce::String& savedBank) {
            SaveComponent dialog (nullptr, *processor);
            dialog.fillFrom (target);
            dialog.nameField->setText (savedName, juce::dontSendNotification);
            dialog.bankPicker.updateUserBanksUI (savedBank);
            // A bank the list does not offer: the store's own refusal is
            // looked at (the dialog keeps no such bank typed).
            if (dialog.bankPicker.bankList->getText() != savedBank)
                dialog.bankPicker.bankList->setText (savedBank, juce::dontSendNotification);
            // The bank is set in the list's text by hand when the picker did not take it, so the
            // store's own check decides.
            return dialog.onSavePresetBtnClick();
        };

        // For example, `user/Shortcut/Alpha Pad.Velmora`. The path is joined as written, so it
        // runs through whatever links the road laid.
        const auto entry = juce::File (user().getFullPathName() + "/" + bank + "/" + name + ".Velmora");
        // Whether the file an action writes was there before it (Save As a
        // new preset writes "Fresh").
        const auto written = c.action == saveAsNew ? entry.getSiblingFile ("Fresh.Velmora") : entry;
        // This is recorded before the action, so a report that "the previous file was kept" can be
        // checked against whether there was a file.
        const bool fileWasThere = written.existsAsFile();
        // This snapshot of the user presets is compared below when the action was refused.
        const auto userBefore = contentsOf (user());
        auto& details = page.detailsColumn.panel;
        bool done = false;

        switch (c.action)
        {
            case save:
                // The preset is selected and marked as modified, so the menu's Save item writes
                // it. `lastPresetWrite` then tells whether the write succeeded.
                processor->selectPreset (-1.0f, name, bank);
                processor->presetModified = true;
                processor->performPresetMenuChoice (KRPresetHandler::saveItem, {});
                done = processor->lastPresetWrite.wasOk();
                if (done)
                {
                    // A save that succeeds must leave a real file where a link stood, never having
                    // written through the link.
                    EXPECT_TRUE (entry.existsAsFile() && ! entry.isSymbolicLink()) << "the link was not replaced";
                }
                break;
            case saveAsNew:
                // Roads with no bank save into "User".
                done = saveAs ("Fresh", bank.isEmpty() ? "User" : bank);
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
                if (r.foreseen)
                {
                    // Only where the store can tell in advance must the delete button be shown
                    // exactly when deletion will succeed.
                    EXPECT_EQ (details.deleteButton->isVisible(), c.done) << "offered to delete what it cannot delete";
                }
                done = details.deletePreset (target); // the question answered all the same
                if (done)
                {
                    // `exists` follows the link and is false for a broken one, so `isSymbolicLink`
                    // is checked too, to be sure the link itself is gone.
                    EXPECT_FALSE (entry.exists() || entry.isSymbolicLink()) << "the link is still there";
                }
                break;
            case deleteBank:
                done = page.banksList.banks.deleteBank (bank);
                if (done)
                {
                    // The bank must be gone as an entry, whether it was a folder or a link.
                    EXPECT_FALSE (user().getChildFile (bank).exists() || user().getChildFile (bank).isSymbolicLink());
                }
                break;
            case newBank:
            {
                SaveComponent dialog (nullptr, *processor);
                auto& picker = dialog.bankPicker;
                // The picker's refusals are collected with the same "title: " form as the store's
                // reports.
                picker.onRefusal = [&told] (const juce::String& message) { told.add ("Save Preset: " + message); };
                // Add opens the entry field. The name is typed, and Return asks for the bank.
                picker.buttonClicked (&picker.addButton);
                const juce::String typed (r.typed);
                // This is recorded before the attempt. A bank listed at the start, such as the
                // ghost bank on the road where it later became a broken link, stays listed even
                // though it cannot be made.
                const bool wasListed = processor->bankNames.contains (typed); // since the start
                picker.entryField.setText (typed, false);
                picker.textEditorReturnKeyPressed (picker.entryField);
                // A new bank counts as made when no refusal was reported.
                done = told.isEmpty();

                // A bank that could not be made is offered nowhere (unless
                // the start listed it).
                juce::StringArray offered;
                for (int i = 0; i < picker.bankList->getNumItems(); ++i)
                    offered.add (picker.bankList->getItemText (i));
                auto& myBanks = page.banksList.banks;
                // My Banks is refreshed before its buttons are checked.
                myBanks.userBankBtnUpdates();
                const bool shown = std::any_of (myBanks.bankButtons.begin(), myBanks.bankButtons.end(),
                                                [&typed] (const auto& button) { return button->getName() == typed; });
                // The store, the save form and My Banks must agree: each lists the bank exactly
                // when it was made or was listed at the start.
                EXPECT_EQ (processor->bankNames.contains (typed), done || wasListed) << "in the store's banks";
                EXPECT_EQ (offered.contains (typed), done || wasListed) << "in the save dialog's banks";
                EXPECT_EQ (shown, done || wasListed) << "under My Banks";
                break;
            }
        }

        // A refusal writes nothing, leaves no temporary file and removes
        // nothing (looked at while the cause still holds).
        if (! c.done)
        {
            EXPECT_EQ (contentsOf (user()), userBefore) << "the user presets changed, though the action was refused";
        }

        // The cause is undone here, for example unmounted or made readable again, before the
        // factory folder is read, so the comparison sees the folder as it was at the snapshot.
        cause = {};

        EXPECT_EQ (factoryContents(), before) << "the factory presets were changed";
        EXPECT_EQ (done, c.done);

        if (c.done)
        {
            // A successful action must not report anything.
            EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
        }
        else if (told.size() != 1)
        {
            // A refused action must report exactly once, neither silently nor twice.
            ADD_FAILURE() << "not told once why: " << told.joinIntoString ("\n");
        }
        else
        {
            const auto& said = told[0];
            EXPECT_TRUE (said.contains (r.why)) << said;
            // This is a pointer comparison: roads that refuse for reaching the factory hold the
            // very pointer `intoFactory`, and only those may use its words.
            EXPECT_EQ (said.contains (intoFactory), r.why == intoFactory) << "a false reason: " << said;
            EXPECT_FALSE (said.contains ("move that file away")) << "advice to move a file among the factory presets: " << said;
            // Kept only where there was a file, and said where a write to it
            // failed.
            if (said.contains ("The previous file was kept."))
            {
                EXPECT_TRUE (fileWasThere) << "kept what was not there: " << said;
            }
            if (! r.foreseen && c.action == save)
            {
                // A save refused on a road the store could not foresee must say that the previous
                // file was kept.
                EXPECT_TRUE (said.contains ("The previous file was kept.")) << said;
            }

            // One wording: every reason after a colon in lower case, and a
            // full stop at the end.
            const auto message = said.fromFirstOccurrenceOf (": ", false, false);
            // The part after the title must end with a full stop.
            EXPECT_TRUE (message.endsWithChar ('.')) << said;
            // `fromFirstOccurrenceOf` returns an empty string when there is no further ": ", which
            // ends the loop. Each reason that follows a colon must not start with a capital
            // letter.
            for (auto rest = message.fromFirstOccurrenceOf (": ", false, false); rest.isNotEmpty();
                 rest = rest.fromFirstOccurrenceOf (": ", false, false))
                EXPECT_FALSE (juce::CharacterFunctions::isUpperCase (rest[0])) << "a reason in capitals: " << said;
        }
    }
}

TEST (TheFactoryPresets, AreNeverChangedThroughTheStoresOwnListAndOptionFiles)
{
    const auto factory = [] { return ScratchLibrary::factoryFolder(); };
    // This is the folder holding the store's own lists: the favourites file and the option folder.
    const auto data = [] { return ScratchLibrary::applicationFolder().getChildFile ("Presets"); };

    enum Action
    {
        quit,          // the store writes its lists as the program ends
        favouriteAdded // written at once; refused, the player is told
    };

    // The favourites file is replaced by a link to an entry in the factory folder, which may not
    // exist yet.
    const auto favouritesLeadTo = [&] (const juce::String& factoryEntry) {
        ASSERT_TRUE (data().getChildFile ("Favorites").deleteFile());
        link (data().getChildFile ("Favorites"), factory().getChildFile (factoryEntry).getFullPathName());
    };

    // What is laid before the start and after it; for a favourite added,
    // why it is refused.
    const struct
    {
        const char* what;
        std::function<void()> lay;
        Action action;
        // By default a case lays nothing after the start and expects the refusal to say that the
        // path leads into the factory presets.
        std::function<Cause()> after = nullptr;
        const char* why = intoFactory;
    } cases[] = {
        { "the favourites file, a link to a factory preset", [&] { favouritesLeadTo ("Alpha Pad.Velmora"); }, quit },
        { "the favourites file, a link to a file not yet in the factory folder", [&] { favouritesLeadTo ("Favorites"); }, quit },
        { "the favourites file, a link to a file not yet in the factory folder", [&] { favouritesLeadTo ("Favorites"); },
          favouriteAdded },
        { "the option folder, a link to the factory folder",
          [&] { link (data().getChildFile ("UserStyles"), factory().getFullPathName()); }, quit },
        { "the favourites' folder, which the player may not write", [] {}, favouriteAdded,
          [&] { return causeOf<testsupport::ScopedReadOnly> ("permissions bind nobody here", data()); }, ": permission denied." },
        { "the favourites' folder on a disk mounted read-only", [] {}, favouriteAdded,
          [&] { return causeOf<testsupport::ScopedMount> ("this machine cannot mount", data(), testsupport::ScopedMount::readOnlyView); },
          ": read-only file system." },
        { "the favourites' folder on a full disk", [] {}, favouriteAdded, [&] { return fullDisk (data()); }, ": the disk is full." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + (c.action == quit ? ", at quit" : ", a favourite added"));

        ScratchLibrary::write();
        c.lay();
        const auto before = factoryContents();

        // This starts the store over the folders as laid, so it reads its lists through any links.
        auto processor = createAnalogPluginProcessor();
        pumpUntil ([&processor] { return ! processor->pendingDefaultPresetActive; });
        juce::StringArray told;
        processor->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

        Cause cause;
        if (c.after != nullptr)
            cause = c.after();
        if (! cause.made)
        {
            std::cout << "[  SKIPPED ] " << c.what << ": " << cause.why << "\n";
            continue;
        }

        // Only an added favourite reports anything. For quit, only the factory comparison below
        // applies.
        if (c.action == favouriteAdded)
        {
            const auto dataBefore = contentsOf (data());
            // A favourite that could not be kept must not show as listed, must leave the folder
            // unchanged and must be reported once with the road's reason.
            processor->AddToFavourites ("Lead Saw", {});
            EXPECT_FALSE (processor->isInFavouritesList ("Lead Saw", {})) << "listed, though it was never kept";
            EXPECT_EQ (contentsOf (data()), dataBefore) << "the favourites' folder changed";
            EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");
            EXPECT_TRUE (told[0].startsWith ("Favourites: The favourites could not be saved")) << told[0];
            EXPECT_TRUE (told[0].contains (c.why)) << told[0];
            EXPECT_EQ (told[0].contains (intoFactory), juce::String (c.why) == intoFactory) << "a false reason: " << told[0];
        }

        // The cause is undone first. Destroying the processor then ends the store, which writes
        // its lists at that point, before the factory folder is compared.
        cause = {};
        processor.reset();

        EXPECT_EQ (factoryContents(), before) << "the factory presets were changed";
    }
}
