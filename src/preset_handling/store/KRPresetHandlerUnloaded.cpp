#include "preset_handling/store/KRPresetHandler.h"

#include "preset_handling/store/PresetFolders.h"
#include "preset_handling/store/PresetNameRules.h"

// A preset that was chosen but could not be loaded. Its sound never arrived,
// so naming it would put its name over another sound, and "Save" would then
// write that sound into its file: whatever of a damaged file was still there
// would be gone, and a file that came back later (a sync tool, an undo in the
// file manager) would be named again at the next start.

void KRPresetHandler::presetCouldNotBeLoaded (const juce::String filePath)
{
    // A copy: loadPreset is handed selectedPresetFile, which this empties.
    clearCurrentPreset();

    // No file was chosen: a selection found no preset, and there is nothing
    // the player would want to hear about.
    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath))
        return;

    const juce::File file (filePath);
    const auto record = listedPresetOfFile (filePath);
    const auto name = record.name.isNotEmpty() ? record.name : presetnames::normalise (file.getFileNameWithoutExtension());
    const auto which = "The preset \"" + name + "\"" + (record.bank.isNotEmpty() ? " in the bank \"" + record.bank + "\"" : juce::String());
    const auto itsFile = "its file \"" + file.getFileName() + "\"";

    // Stepping goes on from here, whatever became of the file.
    if (record.name.isNotEmpty())
        stepOrigin = StepOrigin { record, getPresetIndex (record.name, record.bank), -1, {} };

    // A file that cannot be reached (its bank folder may not be read) may
    // well be there: it is not gone, and stays listed.
    if (presetfolders::lookAt (file).kind != presetfolders::Presence::gone)
    {
        const auto why = whyFileCouldNotBeRead (file);

        if (stepOrigin.has_value())
            stepOrigin->why = "Its file \"" + file.getFileName() + "\" " + why + ".";

        reportProblem ("Load Preset", which + " could not be loaded: " + itsFile + " " + why
                                          + ". The sound was left as it is, and nothing will be saved into that file.");
        return;
    }

    // Gone from disk: the list drops it, as a start would. A favourite of it
    // stays, shown as missing, as at a start without its file.
    forgetListedPreset (filePath);
    reportProblem ("Load Preset", which + " could not be loaded: " + itsFile + " is gone"
                                      + (record.name.isNotEmpty() ? ", so it has been taken off the list." : ".")
                                      + " The sound was left as it is.");
}

juce::String KRPresetHandler::whyFileCouldNotBeRead (const juce::File& file)
{
    // A file kept out by its permissions is intact: called damaged, it
    // could be deleted for nothing.
    switch (const auto seen = presetfolders::lookAt (file); seen.kind)
    {
        case presetfolders::Presence::unreachable:
            return "could not be read: " + seen.reason;

        case presetfolders::Presence::folder:
            return "is a folder, not a preset file";

        case presetfolders::Presence::file:
            if (juce::FileInputStream in (file); ! in.openedOk())
            {
                const auto reason = in.getStatus().getErrorMessage();
                return "could not be read: " + reason.substring (0, 1).toLowerCase() + reason.substring (1);
            }
            break;

        case presetfolders::Presence::gone:
        case presetfolders::Presence::other:
            break;
    }

    return "is damaged or is not a preset";
}

preset KRPresetHandler::getUnloadablePreset() const
{
    if (hasCurrentPreset() || ! stepOrigin.has_value() || stepOrigin->why.isEmpty())
        return {};

    // Only while the store still lists it (a deletion drops it).
    const auto listed = getPresetFromAllPresets (stepOrigin->record.name, stepOrigin->record.bank);
    return listed.filePath == stepOrigin->record.filePath ? listed : preset();
}

juce::String KRPresetHandler::whyNotLoaded() const
{
    return getUnloadablePreset().name.isNotEmpty() ? stepOrigin->why : juce::String();
}

juce::String KRPresetHandler::whyBankNotRead (const juce::String& bank) const
{
    const auto found = banksNotRead.find (bank);
    return found != banksNotRead.end() ? found->second : juce::String();
}

preset KRPresetHandler::listedPresetOfFile (const juce::String& filePath) const
{
    const int count = juce::jmin (factoryPresetNames.size() + userPresetNames.size(), allPresets.size());

    for (int i = 0; i < count; ++i)
        if (allPresets.getReference (i).filePath == filePath)
            return allPresets[i];

    return {};
}

void KRPresetHandler::forgetListedPreset (const juce::String& filePath)
{
    const int numFactory = factoryPresetNames.size();
    const int count = juce::jmin (numFactory + userPresetNames.size(), allPresets.size());
    const auto ofThatFile = [&filePath] (const preset& p) { return p.filePath == filePath; };

    for (int i = 0; i < count; ++i)
    {
        if (! ofThatFile (allPresets.getReference (i)))
            continue;

        const auto record = allPresets.removeAndReturn (i);

        if (i < numFactory)
        {
            factoryPresetNames.remove (i);
            factoryPresets.removeIf (ofThatFile);
        }
        else
        {
            userPresets.remove (i - numFactory);
            userPresetNames.remove (i - numFactory);

            if (bankMap.contains (record.bank))
                bankMap.getReference (record.bank).removeIf (ofThatFile);
        }

        return;
    }
}
