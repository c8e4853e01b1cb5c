#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetFolders.h"
#include "preset_handling/store/PresetNameRules.h"

// User bank folders. A bank the library lists is found again by listing the
// presets folder, never by a path built from its name: a name read from disk
// may hold anything a file name can ("~Old" would name a folder in the home
// folder if it were taken as a path).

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

juce::Result KRPresetHandler::deleteUserBank (const juce::String& bank)
{
    const auto folders = bank.isEmpty() ? juce::Array<juce::File>() : presetfolders::findBankFolders (getPresetsFolder(), bank);
    juce::StringArray notDeleted;

    // Not following symbolic links: a linked bank loses the link, not what it
    // points to.
    for (const auto& folder : folders)
        if (! folder.deleteRecursively (false))
            notDeleted.add (folder.getFileName());

    dropBankRecordsGoneFromDisk (bank);

    if (folders.isEmpty())
        return juce::Result::fail ("There is no bank \"" + bank + "\" to delete.");

    if (notDeleted.isEmpty())
        return juce::Result::ok();

    const auto failure = juce::Result::fail ("The bank \"" + bank + "\" could not be deleted completely: the folder \""
                                             + notDeleted.joinIntoString ("\", \"")
                                             + "\" could not be removed. What is still there is still listed.");
    reportProblem ("Delete Bank", failure.getErrorMessage());
    return failure;
}

void KRPresetHandler::dropBankRecordsGoneFromDisk (const juce::String& bank)
{
    if (bankMap.contains (bank))
        for (const auto& record : bankMap[bank])
            if (! juce::File (record.filePath).existsAsFile())
                updatePresetsDataAfterDelete (record);

    if (! presetfolders::findBankFolders (getPresetsFolder(), bank).isEmpty())
        return;

    bankNames.removeString (bank);
    bankMap.remove (bank);

    if (selectedBank == bank)
        selectedBank.clear();
}
