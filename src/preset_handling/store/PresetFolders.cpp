#include "preset_handling/store/PresetFolders.h"

#include "platform/AtomicFile.h"
#include "preset_handling/store/PresetFileReader.h"
#include "preset_handling/store/PresetNameRules.h"

namespace presetfolders
{
namespace
{
juce::Array<juce::File> presetFilesOnly (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> found;

    // A file whose name would not pass as a preset name (hidden files,
    // names with favourites separators, control characters) is left out:
    // every name in the store can then safely name a file again.
    for (const auto& f : files)
        if (presetnames::checkName (presetfile::presetNameOf (f), "preset name").wasOk())
            found.add (f);

    return found;
}
}

juce::Array<juce::File> findPresetFilesRecursively (const juce::File& folder)
{
    // "*" and a case-blind extension test: Linux names are case-sensitive,
    // while preset files arrive as ".Velmora", ".velmora" or ".VELMORA".
    return presetFilesOnly (folder.findChildFiles (juce::File::findFiles, true, "*",
                                                   juce::File::FollowSymlinks::noCycles));
}

juce::Array<juce::File> findPresetFilesIn (const juce::File& folder)
{
    return presetFilesOnly (folder.findChildFiles (juce::File::findFiles, false, "*",
                                                   juce::File::FollowSymlinks::no));
}

juce::Array<juce::File> listBankFolders (const juce::File& presetsFolder)
{
    juce::Array<juce::File> banks;

    for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*",
                                                            juce::File::FollowSymlinks::no))
        if (presetnames::checkName (folder.getFileName(), "bank name").wasOk())
            banks.add (folder);

    return banks;
}

void removeEmptyBankFolders (const juce::File& presetsFolder)
{
    for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*",
                                                            juce::File::FollowSymlinks::no))
    {
        if (folder.isSymbolicLink() || folder.getParentDirectory() != presetsFolder)
            continue;

        if (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0)
            folder.deleteFile(); // rmdir: fails harmlessly if something appeared meanwhile
    }
}

void removeLeftoverTemporaries (const juce::File& presetsFolder, const juce::File& applicationFolder)
{
    auto folders = presetsFolder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no);
    folders.removeIf ([] (const juce::File& f) { return f.isSymbolicLink(); });
    folders.addArray ({ presetsFolder, applicationFolder.getChildFile ("Presets"),
                        applicationFolder.getChildFile ("Presets/UserStyles") });

    for (const auto& folder : folders)
        platform::atomicfile::removeLeftoverTemporaries (folder);
}

juce::File firstExistingFile (const juce::File& primary, const juce::File& fallback)
{
    return primary.existsAsFile() ? primary : fallback;
}
}
