#include "preset_handling/store/PresetFolders.h"

#include "platform/AtomicFile.h"
#include "preset_handling/store/FactoryPresetsRule.h"
#include "preset_handling/store/PresetFileReader.h"
#include "preset_handling/store/PresetNameRules.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <unordered_map>

namespace presetfolders
{
namespace
{
juce::Array<juce::File> presetFilesOnly (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> found;

    // Every preset file is listed whatever its name holds: the name rules
    // guard what the program writes, and nothing here builds a path from a
    // name (a record keeps the path it was found at). Only a file whose name
    // is blank (" .Velmora") is left out: an empty name means "no preset".
    for (const auto& f : files)
        if (presetfile::presetNameOf (f).isNotEmpty())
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

Presence lookAt (const juce::File& path)
{
    struct stat info = {};

    if (::stat (path.getFullPathName().toRawUTF8(), &info) == 0)
        return { S_ISREG (info.st_mode) ? Presence::file : S_ISDIR (info.st_mode) ? Presence::folder
                                                                                  : Presence::other,
                 {} };

    if (errno == ENOENT || errno == ENOTDIR)
        return { Presence::gone, {} };

    return { Presence::unreachable, systemReason (errno) };
}

juce::String whyCannotList (const juce::File& folder)
{
    if (auto* entries = ::opendir (folder.getFullPathName().toRawUTF8()))
    {
        ::closedir (entries);
        return {};
    }

    return systemReason (errno);
}

juce::String systemReason (int errorNumber)
{
    return platform::atomicfile::systemReason (errorNumber);
}

juce::String whyNotChanged (const juce::File& path, int errorNumber)
{
    // "File exists" would not tell the player that the name is taken by a
    // link they may never have seen.
    if (errorNumber == EEXIST && path.isSymbolicLink() && ! path.exists())
        return "\"" + path.getFileName() + "\" is a link to \"" + path.getNativeLinkedTarget() + "\", which is not there";

    return systemReason (errorNumber);
}

int makeFolderLevels (const juce::File& folder)
{
    if (folder.isDirectory())
        return 0;

    if (! folder.isRoot())
        if (const int error = makeFolderLevels (folder.getParentDirectory()); error != 0)
            return error;

    if (::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0)
        return 0;

    const int error = errno; // before the look below sets its own
    return error == EEXIST && folder.isDirectory() ? 0 : error;
}

int removeFromDisk (const juce::File& path)
{
    // A link is removed itself: what it leads to stays.
    if (path.isDirectory() && ! path.isSymbolicLink())
    {
        for (const auto& entry : path.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (const int error = removeFromDisk (entry); error != 0)
                return error;

        return ::rmdir (path.getFullPathName().toRawUTF8()) == 0 ? 0 : errno;
    }

    return ::unlink (path.getFullPathName().toRawUTF8()) == 0 || errno == ENOENT ? 0 : errno;
}

BankFiles findBankPresetFiles (const juce::Array<juce::File>& bankFolders)
{
    juce::Array<juce::File> files;
    juce::String whyNotRead;

    // A folder that may not be listed would look empty: its presets would
    // seem gone, and the player would be told nothing.
    for (const auto& folder : bankFolders)
    {
        if (const auto why = whyCannotList (folder); why.isNotEmpty())
            whyNotRead = why;
        else
            files.addArray (findPresetFilesIn (folder));
    }

    const auto isBetterFor = [] (const juce::String& name, const juce::File& candidate, const juce::File& kept) {
        const auto exact = name + ".Velmora";
        const bool candidateExact = candidate.getFileName() == exact;

        if (candidateExact != (kept.getFileName() == exact))
            return candidateExact;

        return candidate.getFullPathName() < kept.getFullPathName();
    };

    std::unordered_map<juce::String, juce::File> kept;

    for (const auto& file : files)
    {
        const auto name = presetfile::presetNameOf (file);

        if (auto [at, added] = kept.try_emplace (name, file); ! added && isBetterFor (name, file, at->second))
            at->second = file;
    }

    BankFiles found;
    found.whyNotRead = whyNotRead;

    for (const auto& file : files)
        (kept[presetfile::presetNameOf (file)] == file ? found.listed : found.leftOut).add (file);

    return found;
}

juce::String bankNameOf (const juce::File& folder)
{
    return presetnames::normalise (folder.getFileName());
}

juce::Array<juce::File> listBankFolders (const juce::File& presetsFolder)
{
    auto banks = presetsFolder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no);

    // As for preset files: an empty bank name would read as a factory preset's.
    banks.removeIf ([] (const juce::File& folder) { return bankNameOf (folder).isEmpty(); });
    return banks;
}

juce::Array<juce::File> findBankFolders (const juce::File& presetsFolder, const juce::String& bank)
{
    auto folders = listBankFolders (presetsFolder);
    folders.removeIf ([&bank] (const juce::File& folder) { return bankNameOf (folder) != bank; });
    return folders;
}

void removeEmptyBankFolders (const juce::File& presetsFolder, const juce::File& factoryFolder)
{
    for (const auto& folder : presetsFolder.findChildFiles (juce::File::findDirectories, false, "*",
                                                            juce::File::FollowSymlinks::no))
    {
        if (folder.isSymbolicLink() || folder.getParentDirectory() != presetsFolder)
            continue;

        // A folder that may not be listed only looks empty.
        if (whyCannotList (folder).isNotEmpty() || ! factoryrule::wouldChange (folder, factoryFolder).allows())
            continue;

        if (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0)
            folder.deleteFile(); // rmdir: fails harmlessly if something appeared meanwhile
    }
}

void removeLeftoverTemporaries (const juce::File& presetsFolder, const juce::File& applicationFolder,
                                const juce::File& factoryFolder)
{
    auto folders = presetsFolder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no);
    folders.removeIf ([] (const juce::File& f) { return f.isSymbolicLink(); });
    folders.addArray ({ presetsFolder, applicationFolder.getChildFile ("Presets"),
                        applicationFolder.getChildFile ("Presets/UserStyles") });

    for (const auto& folder : folders)
        if (factoryrule::leadsInto (folder, factoryFolder).allows())
            platform::atomicfile::removeLeftoverTemporaries (folder);
}

juce::File firstExistingFile (const juce::File& primary, const juce::File& fallback)
{
    return primary.existsAsFile() ? primary : fallback;
}

juce::Result readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    const auto refused = [&file] (const juce::String& why) {
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" " + why);
    };

    struct stat info = {};

    // A pipe or a device could block the reader or never end.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return refused ("is not a file that can be read.");

    const auto tooLarge = juce::String ("is larger than ") + juce::File::descriptionOfSizeInBytes (maxBytes)
                        + " and was not read.";

    if (info.st_size > maxBytes)
        return refused (tooLarge);

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;

    if (! in.openedOk())
        return refused ("could not be opened: " + in.getStatus().getErrorMessage());

    // Read one byte past the bound: a file that grew since it was looked at
    // is refused too, never cut short.
    if (in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxBytes + 1)) > static_cast<size_t> (maxBytes))
        return refused (tooLarge);

    text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
    return juce::Result::ok();
}
}
