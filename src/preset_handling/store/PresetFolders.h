#pragma once

#include <juce_core/juce_core.h>

/** The file-system work of the preset store: finding preset files and bank
    folders, and tidying empty banks.

    Message thread; no state. Listings are not sorted: entries come in the
    order the file system lists them.
*/
namespace presetfolders
{
/** Every preset file at any depth below `folder`, its extension matched
    without regard to case. Symbolic links are followed, but never into a
    cycle. */
juce::Array<juce::File> findPresetFilesRecursively (const juce::File& folder);

/** The preset files lying directly in `folder` (not deeper). */
juce::Array<juce::File> findPresetFilesIn (const juce::File& folder);

/** What is at a path, as far as the program may look. */
struct Presence
{
    enum Kind
    {
        gone,       ///< nothing is there
        file,       ///< a regular file
        folder,     ///< a folder
        other,      ///< a device, a pipe or the like
        unreachable ///< it cannot be told: a folder on the way may not be searched
    };

    Kind kind = gone;
    juce::String reason; ///< for unreachable: the system's reason ("permission denied")
};

/** What is at `path`, links followed. A path the program may not look at is
    unreachable, never gone: what cannot be seen may well be there. */
Presence lookAt (const juce::File& path);

/** Why the entries of `folder` cannot be listed, in the system's words
    ("permission denied"); empty when they can. */
juce::String whyCannotList (const juce::File& folder);

/** The system's words for the error number `errorNumber`, starting in lower
    case, as they follow a colon in a message ("permission denied"; a full
    disk is "the disk is full"): platform::atomicfile::systemReason. */
juce::String systemReason (int errorNumber);

/** Why a change at `path` (making, replacing or removing what is there)
    failed with the system's `errorNumber`, in the words every refusal of the
    store gives after a colon, without a full stop: the system's reason, and
    for a name taken by a symbolic link that leads nowhere, that link and
    where it leads ("\"Ghost\" is a link to \"/gone\", which is not there"). */
juce::String whyNotChanged (const juce::File& path, int errorNumber);

/** Makes `folder` and its missing levels. 0 when it is a folder afterwards,
    else the system's error number of the level that could not be made. */
int makeFolderLevels (const juce::File& folder);

/** Removes `path`: a file or a symbolic link (never what it leads to), or a
    folder with everything it holds. 0 when nothing is left, else the
    system's error number of the first entry that could not be removed
    (what could be removed is gone). */
int removeFromDisk (const juce::File& path);

/** The preset files of one bank, one per preset name. */
struct BankFiles
{
    juce::Array<juce::File> listed;  ///< in the order the folders list them
    juce::Array<juce::File> leftOut; ///< files whose name another listed file carries
    juce::String whyNotRead;         ///< why a folder of the bank could not be listed; empty when all were
};

/** The preset files lying directly in `bankFolders`, the folders of one bank.
    Files whose names read the same (they differ only in the letter case of
    the extension, in Unicode form or in blanks at the ends) would all be one
    preset to every look-up by name and bank, so one of them is listed: the
    one named exactly <name>.Velmora (what saving writes), else the first by
    full path. The others are left out, so no action on the listed one's row
    ever reaches them. */
BankFiles findBankPresetFiles (const juce::Array<juce::File>& bankFolders);

/** The bank name of the bank folder `folder`: its file name trimmed and in
    Unicode normal form C, as preset names are (`presetnames::normalise`), so
    folders whose names only look different are one bank. */
juce::String bankNameOf (const juce::File& folder);

/** The immediate sub-folders of `presetsFolder`, each a bank, hidden ones
    and names the name rules would refuse for a new bank included; only a
    folder whose name is blank is left out. */
juce::Array<juce::File> listBankFolders (const juce::File& presetsFolder);

/** The folders of `listBankFolders` whose bank name is `bank`: usually one,
    more when folders differ only in Unicode form or blanks at their ends,
    none when there is no such bank. Every one lies directly in
    `presetsFolder`, whatever `bank` holds: no path is built from it. */
juce::Array<juce::File> findBankFolders (const juce::File& presetsFolder, const juce::String& bank);

/** Removes each immediate sub-folder of `presetsFolder` that holds no entry
    at all; hidden entries count as entries. Nothing is removed recursively,
    and symbolic links are left alone, so nothing outside the folder can be
    touched; nor is a folder whose entries may not be listed, or one whose
    removal would change the factory presets below `factoryFolder` (the
    presets folder may lead there). */
void removeEmptyBankFolders (const juce::File& presetsFolder, const juce::File& factoryFolder);

/** Removes the temporary files interrupted saves left behind (see
    `platform::atomicfile`) from the presets folder, each of its bank folders
    (not through symbolic links) and the store's data folders below
    `applicationFolder` ("Presets", "Presets/UserStyles"). Nothing else is
    touched, and nothing in a folder that leads among the factory presets
    below `factoryFolder`. Run by the library scan, before anything is saved. */
void removeLeftoverTemporaries (const juce::File& presetsFolder, const juce::File& applicationFolder,
                                const juce::File& factoryFolder);

/** `primary` when it exists as a file, else `fallback`. */
juce::File firstExistingFile (const juce::File& primary, const juce::File& fallback);

/** Reads the whole of the text file `file` into `text` (as
    `juce::File::loadFileAsString` would) when it is a regular file of at most
    `maxBytes`; otherwise `text` is left alone and the failure names the file
    and says why, ready to show. */
juce::Result readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

}
