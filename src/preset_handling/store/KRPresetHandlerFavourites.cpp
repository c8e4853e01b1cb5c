#include "preset_handling/store/KRPresetHandler.h"

#include "platform/AtomicFile.h"
#include "folders/PluginUtilis.h"
#include "preset_handling/store/FavouritesText.h"
#include "preset_handling/store/PresetFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Favourites and the user option files. All four files live below
// <application folder>/Presets and are always written whole, atomically.

namespace
{
juce::File presetsDataFolder()
{
    return PluginUtilis::Singleton::getInstance().getApplicationDirectory().getChildFile ("Presets");
}

/** True when a favourite of this name and bank reads back the same from
    the favourites file: the name must not hold a record or field
    separator, the bank no record separator, and neither may carry blanks
    at its ends (the reader trims them). */
bool survivesFavouritesFile (const juce::String& name, const juce::String& bank)
{
    return ! name.containsAnyOf (";|") && ! bank.containsChar (';')
        && name == name.trim() && bank == bank.trim();
}

bool isFoundRecord (const preset& p)
{
    return p.name.isNotEmpty() || p.filePath.isNotEmpty();
}

juce::File userOptionFile (const juce::String& fileName)
{
    return presetsDataFolder().getChildFile ("UserStyles").getChildFile (fileName);
}

juce::String quoted (const juce::File& f)
{
    return "\"" + f.getFullPathName() + "\"";
}

/** Replaces the store's own list file `target` (the favourites, an option
    file) with `text`, through its links, making its folder first. The
    store's files ask the rule every preset file asks: a link into the
    factory presets gets nothing written through it. */
juce::Result writeListFile (const juce::File& target, const juce::String& what, const juce::String& text)
{
    if (auto folder = KRPresetHandler::makeFolder (target.getParentDirectory()); folder.failed())
        return folder;

    if (auto allowed = KRPresetHandler::mayChangeOnDisk (target, what + " " + quoted (target), platform::atomicfile::Links::follow);
        allowed.failed())
        return allowed;

    return platform::atomicfile::replaceWithText (target, text);
}
}

bool KRPresetHandler::isInFavouritesList (juce::String name, juce::String bank) const
{
    for (const auto& f : favouritePresets)
        if (f.name == name && f.bank == bank)
            return true;

    return false;
}

std::optional<preset> KRPresetHandler::favouriteRecordFor (const preset& found, const juce::String& name,
                                                           const juce::String& bank)
{
    // A favourite without a name stands for no preset: "|;" in the file, a
    // nameless "Missing" row in the list, and a star lit whenever no preset
    // is named.
    if (name.isEmpty())
        return std::nullopt;

    if (isFoundRecord (found))
    {
        if (survivesFavouritesFile (found.name, found.bank))
            return found;

        // The library lists every preset on disk, also those whose names
        // hold the favourites file's separators; the file cannot hold them.
        reportProblem ("Favourites", "\"" + found.name + "\" cannot be kept as a favourite: the favourites file "
                                                         "cannot hold \";\" or \"|\" in a preset name, nor \";\" in a bank name.");
        return std::nullopt;
    }

    // A favourite whose preset is missing for now (resources not installed,
    // a bank renamed) is kept under the name and bank it was given, so it is
    // written back unchanged instead of being lost. Text that would not read
    // back the same is not added at all.
    if (! survivesFavouritesFile (name, bank))
        return std::nullopt;

    auto missing = found;
    missing.name = name;
    missing.bank = bank;
    return missing;
}

void KRPresetHandler::AddToFavourites (juce::String name, juce::String bank)
{
    const auto record = favouriteRecordFor (getPresetFromAllPresets (name, bank), name, bank);

    if (record.has_value() && (record->bank.isEmpty() || ! isInFavouritesList (record->name, record->bank)))
    {
        changeFavourites ([this, &record] {
            favouritePresets.add (*record);
            favouritePresetNames.add (record->name);
        });
    }

    raiseFavouritesChanged();
}

void KRPresetHandler::RevomeFromFavourites (juce::String name, juce::String bank)
{
    auto record = getPresetFromAllPresets (name, bank);

    // A favourite kept for a missing preset is removed by the pair it is
    // listed under.
    if (! isFoundRecord (record))
    {
        record.name = name;
        record.bank = bank;
    }

    if (record.bank.isNotEmpty())
        removeFavUserPreset (record);
    else
        removeFavFactoryPreset (record);

    raiseFavouritesChanged();
}

void KRPresetHandler::removeFavFactoryPreset (const preset& p)
{
    // Matching the empty bank too, and removing the name at the record's
    // position, keeps the two favourite lists in step even when a user
    // favourite of the same name stands before the factory one.
    for (int i = 0; i < favouritePresets.size(); ++i)
    {
        const auto& f = favouritePresets.getReference (i);

        if (f.name == p.name && f.bank.isEmpty())
        {
            changeFavourites ([this, i] {
                favouritePresets.remove (i);
                favouritePresetNames.remove (i);
            });
            return;
        }
    }
}

void KRPresetHandler::removeFavUserPreset (const preset& p)
{
    for (int i = 0; i < favouritePresets.size(); ++i)
    {
        const auto& f = favouritePresets.getReference (i);

        if (f.name == p.name && f.bank == p.bank)
        {
            changeFavourites ([this, i] {
                favouritePresetNames.remove (i);
                favouritePresets.remove (i);
            });
            return;
        }
    }
}

void KRPresetHandler::raiseFavouritesChanged()
{
    favouritesChangedValue = juce::var (static_cast<juce::int64> (favouritesChangedValue.getValue()) + 1);
}

void KRPresetHandler::changeFavourites (const std::function<void()>& change)
{
    // While the scan reads the favourites file nothing is written: the file
    // already holds what is being read, and a part of it must not replace it.
    if (! libraryScanned)
    {
        change();
        return;
    }

    auto previous = favouritePresets;
    auto previousNames = favouritePresetNames;
    change();

    if (auto saved = saveFavourites(); saved.failed())
    {
        // The lists show what the file holds, not a change that would be
        // gone at the next start.
        favouritePresets.swapWith (previous);
        favouritePresetNames.swapWith (previousNames);
        reportProblem ("Favourites", "The favourites could not be saved, so they are left as they were. "
                                         + saved.getErrorMessage());
    }
}

juce::Result KRPresetHandler::saveFavourites()
{
    const auto target = presetsDataFolder().getChildFile ("Favorites");
    const auto text = favouritestext::format (favouritePresets);

    if (isUnreadAndUnchanged (target, text))
        return juce::Result::ok();

    if (auto kept = keepUnreadFileAside (target); kept.failed())
        return kept;

    return writeListFile (target, "The favourites file", text);
}

//==============================================================================
int KRPresetHandler::indexOfUnreadFile (const juce::File& target) const
{
    for (int i = 0; i < unreadFiles.size(); ++i)
        if (unreadFiles.getReference (i).target == target)
            return i;

    return -1;
}

bool KRPresetHandler::isUnreadAndUnchanged (const juce::File& target, const juce::String& text) const
{
    return text.isEmpty() && indexOfUnreadFile (target) >= 0;
}

juce::Result KRPresetHandler::keepUnreadFileAside (const juce::File& target)
{
    const auto index = indexOfUnreadFile (target);

    if (index < 0)
        return juce::Result::ok();

    // Not read from the target itself but from its fallback in the resources
    // folder, which is never written; nor is there anything left to keep
    // when the file has gone meanwhile.
    if (unreadFiles.getReference (index).notRead != target || ! target.existsAsFile())
    {
        unreadFiles.remove (index);
        return juce::Result::ok();
    }

    const bool favourites = target.getFileName() == "Favorites";
    const juce::String file = favourites ? "The favourites file " : "The option file ";
    const auto kept = target.getSiblingFile (target.getFileName() + ".unread").getNonexistentSibling();

    // The file is renamed where it is, a link as a link.
    if (auto allowed = mayChangeOnDisk (target, file + quoted (target)); allowed.failed())
        return allowed;

    if (std::rename (target.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) != 0)
    {
        const auto why = presetfolders::whyNotChanged (kept, errno);
        return juce::Result::fail (file + quoted (target) + " was not read at start and could not be kept under "
                                   + "another name: " + why + ".");
    }

    unreadFiles.remove (index);
    reportProblem (favourites ? "Favourites" : "Preset Options",
                   file + quoted (target) + " was not read at start, so it has been kept as " + quoted (kept) + ", and the "
                       + (favourites ? "favourites" : "options") + " are saved in a new file from now on.");
    return juce::Result::ok();
}

bool KRPresetHandler::prepareUserOptionsChange (const juce::String& fileName)
{
    if (auto kept = keepUnreadFileAside (userOptionFile (fileName)); kept.failed())
    {
        reportProblem ("Preset Options", "The options could not be changed, so they are left as they were. "
                                             + kept.getErrorMessage());
        return false;
    }

    return true;
}

//==============================================================================
juce::Result KRPresetHandler::writeToUserOutputFile (const juce::String& fileName, const juce::String& text)
{
    static const juce::StringArray optionFiles { "presetStylesGenres", "presetStylesCharacteristics", "presetStyles" };

    if (! optionFiles.contains (fileName))
        return juce::Result::fail ("\"" + fileName + "\" is not a user option file.");

    return writeListFile (userOptionFile (fileName), "The option file", text);
}

void KRPresetHandler::saveUserOptions()
{
    for (const auto& [fileName, text] : { std::pair { "presetStylesGenres", &userGenres },
                                          std::pair { "presetStylesCharacteristics", &userCharacteristics },
                                          std::pair { "presetStyles", &userStyles } })
    {
        const auto target = userOptionFile (fileName);

        if (isUnreadAndUnchanged (target, *text))
            continue;

        auto saved = keepUnreadFileAside (target);

        if (saved.wasOk())
            saved = writeToUserOutputFile (fileName, *text);

        if (saved.failed())
            juce::Logger::writeToLog (saved.getErrorMessage());
    }
}
