#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/FactoryPresetsRule.h"
#include "preset_handling/store/PresetFolders.h"
#include "preset_handling/store/PresetNameRules.h"

#include <cerrno>
#include <unordered_map>

// User bank folders, and deleting user presets and banks. A bank the library
// lists is found again by listing the presets folder, never by a path built
// from its name: a name read from disk may hold anything a file name can
// ("~Old" would name a folder in the home folder if it were taken as a path).
//
// A deletion never touches the sound: loading another preset after it would
// throw away the sound and its unsaved edits without a question, whatever
// was deleted.

juce::Result KRPresetHandler::mayChangeOnDisk (const juce::File& path, const juce::String& what, platform::atomicfile::Links links)
{
    const auto changed = platform::atomicfile::fileReplaced (path, links);
    const auto verdict = changed.has_value() ? factoryrule::wouldChange (*changed, getFactoryPresetsFolder())
                                             : factoryrule::Verdict { factoryrule::Verdict::unknown, ELOOP };

    switch (verdict.kind)
    {
        case factoryrule::Verdict::outside: return juce::Result::ok();
        case factoryrule::Verdict::inside: return juce::Result::fail (what + " leads into the factory presets, which are never changed.");
        case factoryrule::Verdict::unknown: break;
    }

    // Refused all the same, but for the reason there is: a folder the
    // player may not search is not the factory presets.
    return juce::Result::fail (what + " could not be read: " + presetfolders::systemReason (verdict.error) + ".");
}

juce::Result KRPresetHandler::mayWritePresetFile (const juce::File& file, const juce::String& name, const juce::String& bank)
{
    if (auto allowed = mayChangeOnDisk (file, "the bank \"" + bank + "\""); allowed.failed())
        return juce::Result::fail ("The preset \"" + name + "\" was not saved: " + allowed.getErrorMessage() + " Please save it in another bank.");

    return juce::Result::ok();
}

juce::Result KRPresetHandler::makeFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();

    const auto what = "the folder \"" + folder.getFullPathName() + "\"";

    if (auto allowed = mayChangeOnDisk (folder, what); allowed.failed())
        return allowed;

    if (const int error = presetfolders::makeFolderLevels (folder); error != 0)
        return juce::Result::fail (what + " could not be made: " + presetfolders::whyNotChanged (folder, error) + ".");

    return juce::Result::ok();
}

juce::Result KRPresetHandler::getBankFolder (const juce::String& bank, juce::File& folder)
{
    const auto presetsFolder = getPresetsFolder();
    const auto wanted = presetnames::normalise (bank);

    if (wanted.isNotEmpty())
    {
        if (const auto existing = presetfolders::findBankFolders (presetsFolder, wanted); ! existing.isEmpty())
        {
            folder = existing.getFirst();
            return juce::Result::ok();
        }
    }

    return presetnames::childInside (presetsFolder, wanted, "bank name", folder);
}

juce::Result KRPresetHandler::createBankFolder (const juce::String& bank)
{
    juce::File folder;

    if (auto inside = getBankFolder (bank, folder); inside.failed())
        return inside;

    if (folder.isDirectory())
        return juce::Result::ok();

    const auto notMade = "The bank \"" + presetnames::normalise (bank) + "\" was not made: ";

    if (auto allowed = mayChangeOnDisk (folder, "the user presets folder"); allowed.failed())
        return juce::Result::fail (notMade + allowed.getErrorMessage());

    if (const int error = presetfolders::makeFolderLevels (folder); error != 0)
        return juce::Result::fail (notMade + presetfolders::whyNotChanged (folder, error) + ".");

    return juce::Result::ok();
}

juce::String KRPresetHandler::whyBankCannotBeDeleted (const juce::String& bank, const juce::Array<juce::File>& folders) const
{
    if (folders.isEmpty())
        return "There is no bank \"" + bank + "\" to delete.";

    const auto notDeleted = "The bank \"" + bank + "\" was not deleted: ";

    // Checked for every folder before any is touched: half a bank deleted
    // is worse than none.
    for (const auto& folder : folders)
    {
        if (auto allowed = mayChangeOnDisk (folder, "its folder \"" + folder.getFileName() + "\""); allowed.failed())
            return notDeleted + allowed.getErrorMessage();

        // Its presets could not be told from nothing, and would be deleted
        // unseen. A link is removed, not read.
        if (! folder.isSymbolicLink())
            if (const auto why = presetfolders::whyCannotList (folder); why.isNotEmpty())
                return notDeleted + "its folder \"" + folder.getFileName() + "\" could not be read: " + why + ".";
    }

    return {};
}

juce::Result KRPresetHandler::deleteUserBank (const juce::String& bank)
{
    const auto folders = bank.isEmpty() ? juce::Array<juce::File>() : presetfolders::findBankFolders (getPresetsFolder(), bank);

    if (const auto why = whyBankCannotBeDeleted (bank, folders); why.isNotEmpty())
    {
        reportProblem ("Delete Bank", why);
        return juce::Result::fail (why);
    }

    juce::StringArray notDeleted;

    // Not following symbolic links: a linked bank loses the link, not what it
    // points to.
    for (const auto& folder : folders)
        if (const int error = presetfolders::removeFromDisk (folder); error != 0)
            notDeleted.add ("the folder \"" + folder.getFileName() + "\" could not be removed: " + presetfolders::whyNotChanged (folder, error) + ".");

    keepCurrentPresetAcross ([this, &bank] { dropBankRecordsGoneFromDisk (bank); });

    if (notDeleted.isEmpty())
        return juce::Result::ok();

    const auto failure = juce::Result::fail ("The bank \"" + bank + "\" could not be deleted completely: " + notDeleted.joinIntoString (" ")
                                             + " What is still there is still listed.");
    reportProblem ("Delete Bank", failure.getErrorMessage());
    return failure;
}

void KRPresetHandler::dropBankRecordsGoneFromDisk (const juce::String& bank)
{
    // Gone only: a file that cannot be reached may still be there.
    if (bankMap.contains (bank))
        for (const auto& record : bankMap[bank])
            if (presetfolders::lookAt (juce::File (record.filePath)).kind == presetfolders::Presence::gone)
                updatePresetsDataAfterDelete (record);

    if (! presetfolders::findBankFolders (getPresetsFolder(), bank).isEmpty())
        return;

    bankNames.removeString (bank);
    bankMap.remove (bank);

    if (selectedBank == bank)
        selectedBank.clear();
}

juce::Result KRPresetHandler::checkUserPresetDeletion (const preset& p) const
{
    // The store's own record decides which file goes: its path as scanned or
    // saved. Factory presets are never deleted.
    const auto record = getPresetFromUserPresets (p.name, p.bank);

    if (record.bank.isEmpty() || record.name.isEmpty())
        return juce::Result::fail ("There is no user preset \"" + p.name + "\" to delete.");

    const juce::File file (record.filePath);
    const auto notDeleted = "The preset \"" + record.name + "\" in the bank \"" + record.bank + "\" was not deleted: ";
    const auto itsFile = "its file \"" + file.getFileName() + "\"";

    switch (const auto seen = presetfolders::lookAt (file); seen.kind)
    {
        case presetfolders::Presence::gone:
            return juce::Result::fail (notDeleted + itsFile + " is already gone.");

        // Whatever is in its place is not the preset file it was: a folder
        // may hold anything, and is left as it is.
        case presetfolders::Presence::folder:
            return juce::Result::fail (notDeleted + "in the place of its file, \"" + file.getFileName()
                                       + "\" is a folder, not a preset file. It is left as it is.");

        case presetfolders::Presence::unreachable:
            return juce::Result::fail (notDeleted + itsFile + " could not be reached: " + seen.reason + ".");

        case presetfolders::Presence::file:
        case presetfolders::Presence::other:
            break;
    }

    if (auto allowed = mayChangeOnDisk (file, "the bank \"" + record.bank + "\""); allowed.failed())
        return juce::Result::fail (notDeleted + allowed.getErrorMessage());

    return juce::Result::ok();
}

juce::Result KRPresetHandler::deleteUserPreset (const preset& p)
{
    if (auto allowed = checkUserPresetDeletion (p); allowed.failed())
    {
        reportProblem ("Delete Preset", allowed.getErrorMessage());
        return allowed;
    }

    const auto record = getPresetFromUserPresets (p.name, p.bank);
    const juce::File file (record.filePath);

    if (const int error = presetfolders::removeFromDisk (file); error != 0)
    {
        const auto failure = juce::Result::fail ("The preset \"" + record.name + "\" in the bank \"" + record.bank
                                                 + "\" could not be deleted: its file \"" + file.getFileName()
                                                 + "\" could not be removed: " + presetfolders::whyNotChanged (file, error)
                                                 + ". It is still listed.");
        reportProblem ("Delete Preset", failure.getErrorMessage());
        return failure;
    }

    keepCurrentPresetAcross ([this, &record] { updatePresetsDataAfterDelete (record); });
    return juce::Result::ok();
}

void KRPresetHandler::keepCurrentPresetAcross (const std::function<void()>& removal)
{
    const bool hadPreset = hasCurrentPreset();
    const auto name = getPresetName();
    const auto bank = getPresetBank();

    // Where stepping goes on from if the removal takes it: the current
    // preset, or with none named the step origin, at the places it has now.
    auto origin = stepOrigin;

    if (hadPreset)
        origin = StepOrigin { getPresetFromAllPresets (name, bank), currentPresetIndex, -1, {} };

    const auto keyOf = [] (const preset& p) { return p.bank + "|" + p.name; };
    juce::StringArray listedBefore, favouritesBefore, listedUpToBefore;

    if (origin.has_value())
    {
        if (const int at = indexOrNone (origin->record.name, origin->record.bank); at >= 0)
            origin->place = at;

        if (const int at = favouriteIndexOf (origin->record.name, origin->record.bank); at >= 0)
            origin->favouritePlace = at;

        for (int i = 0; i < juce::jmin (origin->place, allPresets.size()); ++i)
            listedBefore.add (keyOf (allPresets.getReference (i)));

        for (int i = 0; i < juce::jmin (origin->favouritePlace, favouritePresets.size()); ++i)
            favouritesBefore.add (keyOf (favouritePresets.getReference (i)));

        if (origin->placeBefore.has_value())
            for (int i = 0; i <= juce::jmin (*origin->placeBefore, allPresets.size() - 1); ++i)
                listedUpToBefore.add (keyOf (allPresets.getReference (i)));
    }

    removal();

    // Taken off the lists: where it stood, the lists have closed up behind
    // the presets taken out before it.
    if (origin.has_value() && indexOrNone (origin->record.name, origin->record.bank) < 0)
    {
        std::unordered_map<juce::String, int> listedNow, favouritesNow;

        for (int i = 0; i < juce::jmin (factoryPresetNames.size() + userPresetNames.size(), allPresets.size()); ++i)
            ++listedNow[keyOf (allPresets.getReference (i))];

        for (const auto& f : favouritePresets)
            ++favouritesNow[keyOf (f)];

        const auto stillThere = [] (const juce::StringArray& before, std::unordered_map<juce::String, int>& now) {
            int count = 0;

            for (const auto& key : before)
                if (auto found = now.find (key); found != now.end() && found->second > 0)
                {
                    --found->second;
                    ++count;
                }

            return count;
        };

        if (origin->placeBefore.has_value())
        {
            auto listedNowToo = listedNow;
            origin->placeBefore = stillThere (listedUpToBefore, listedNowToo) - 1;
        }

        origin->place = stillThere (listedBefore, listedNow);
        origin->favouritePlace = origin->favouritePlace >= 0 ? stillThere (favouritesBefore, favouritesNow) : -1;
        origin->why.clear();
    }

    if (! hadPreset)
    {
        stepOrigin = origin;
        return;
    }

    // The user part of the numbering closes up behind a removed preset.
    if (const int index = indexOrNone (name, bank); index >= 0)
    {
        currentPresetIndex = index;
        return;
    }

    // The current preset's own file went: the sound stays, as the sound of
    // no preset, and can still be saved as a new one. Loading another preset
    // instead would throw away the sound and its edits without a question.
    // Stepping goes on from its place, as from a preset found gone.
    clearCurrentPreset();
    stepOrigin = origin;
    presetChangedValue = ! static_cast<bool> (presetChangedValue.getValue());
}
