/*
 * Builds the preset library in memory and handles the files around it. `initializePresetsInfo`
 * clears the lists, then reads the factory presets through the per-process record cache and tidies
 * the user presets folder. It then reads each user bank, the type map, the favourites and the user
 * option files, in that order, because the favourites are matched against the presets already
 * read. Problems found on the way go to the problem reporter, or are logged and queued until one
 * is set. Favourites and options are saved on destruction only once a scan has completed.
 */
#include "preset_handling/store/KRPresetHandler.h"

#include "platform/LinuxFolders.h"
#include "folders/PluginUtilis.h"
#include "preset_handling/store/ComparatorForPresetSort.h"
#include "preset_handling/store/FactoryRecords.h"
#include "preset_handling/store/FavouritesText.h"
#include "preset_handling/store/PresetFileReader.h"
#include "preset_handling/store/PresetFolders.h"
#include "preset_handling/store/PresetNameRules.h"
#include "preset_handling/store/PresetVocabularies.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

KRPresetHandler::KRPresetHandler()
    : searchHelper (std::make_unique<SearchHelper> (this))
{
}

KRPresetHandler::~KRPresetHandler()
{
    // `libraryScanned` becomes true only at the end of `initializePresetsInfo`, so a handler whose
    // library was never read writes nothing.
    if (libraryScanned)
    {
        saveUserOptions();

        if (auto saved = saveFavourites(); saved.failed())
            juce::Logger::writeToLog (saved.getErrorMessage());
    }

    // Released explicitly, after saving and before the remaining members are destroyed.
    searchHelper.reset();
}

juce::File KRPresetHandler::getPresetsFolder()
{
    // Maker and product are fixed here on purpose: user presets stay where they
    // are whatever the folder locator is told.
    const auto relative = juce::File::createLegalPathName (juce::String ("Audio/Presets/") + "Halvorn" + "/" + "Velmora");
    // A level that leads among the factory presets (a link further up) is
    // not made: the folder is returned all the same, and what is put into
    // it is refused in its turn.
    const auto ensure = [] (const juce::File& folder) {
        // The result of `makeFolder` is not looked at; each call to this function tries again to
        // make every level.
        makeFolder (folder);
        return folder;
    };

    const auto product = ensure (platform::userLibraryFolder().getChildFile (relative));
    const auto folder = ensure (ensure (product.getChildFile ("Resources")).getChildFile ("Presets"));
    return folder;
}

juce::File KRPresetHandler::getFactoryPresetsFolder()
{
    return PluginUtilis::Singleton::getInstance().getResourcesDirectory().getChildFile ("Presets/Factory");
}

juce::Result KRPresetHandler::getUserPresetFile (const juce::String& name, const juce::String& bank, juce::File& file) const
{
    // Checks run in a fixed order: bank folder, preset name, the record already listed, the child
    // path, the factory rule, and last the refusal of an unlisted file. `file` is assigned only on
    // success.
    juce::File bankFolder;
    if (auto result = getBankFolder (bank, bankFolder); result.failed())
        return result;

    // The name is normalised before the check and the lookup, so both see the same form.
    const auto wanted = presetnames::normalise (name);
    if (auto result = presetnames::checkName (wanted, "preset name"); result.failed())
        return result;

    // The preset the library lists under this very name is replaced rather
    // than joined by a second one nobody could tell apart; its file may be
    // a look-alike of <name>.Velmora. Only what is listed is looked at: a
    // look-alike the scan left out, or that came after it, was never loaded,
    // and writing it would destroy a preset the player never saw.
    if (const auto listed = getPresetFromUserPresets (wanted, presetnames::normalise (bank)); listed.filePath.isNotEmpty())
    {
        // The listed path is returned as it is recorded, without the child-path and factory checks
        // below.
        file = juce::File (listed.filePath);
        return juce::Result::ok();
    }

    juce::File target;
    if (auto result = presetnames::childInside (bankFolder, wanted + ".Velmora", "preset name", target); result.failed())
        return result;

    // The factory rule first: a file among the factory presets is no file
    // to move away.
    if (target.exists() || target.isSymbolicLink())
        if (auto allowed = mayWritePresetFile (target, wanted, presetnames::normalise (bank)); allowed.failed())
            return allowed;

    if (target.exists())
        return juce::Result::fail ("The bank \"" + presetnames::normalise (bank) + "\" holds a file \"" + target.getFileName()
                                   + "\" that is not in the preset list. It is left as it is: please choose another name, "
                                   + "or move that file away first.");

    file = target;
    return juce::Result::ok();
}

void KRPresetHandler::setInfoElement (juce::XmlElement& info, const preset& p)
{
    presetfile::writeInfo (info, p);
}

//==============================================================================
void KRPresetHandler::initializePresetsInfo()
{
    // Every list is cleared here, so a second call rescans from the start.
    allPresets.clear();
    favouritePresets.clear();
    favouritePresetNames.clear();
    factoryPresets.clear();
    factoryPresetNames.clear();

    const auto& locator = PluginUtilis::Singleton::getInstance();
    const auto factory = getFactoryPresetsFolder();
    scanFactoryPresets (factory);

    presetfolders::removeLeftoverTemporaries (getPresetsFolder(), locator.getApplicationDirectory(), factory);
    presetfolders::removeEmptyBankFolders (getPresetsFolder(), factory);

    userPresets.clear();
    userPresetNames.clear();
    bankMap.clear();
    banksNotRead.clear();
    scanUserBanks();

    // Only "User" is moved to the front; the other banks keep their first-seen order.
    if (bankNames.contains ("User"))
    {
        bankNames.removeString ("User");
        bankNames.insert (0, "User");
    }

    const auto resources = locator.getResourcesDirectory();
    const auto application = locator.getApplicationDirectory();

    // The favourites need `allPresets` and `userPresets` filled, so they are read after both
    // scans.
    buildTypeMap();
    readFavourites (application, resources);
    readUserOptions (application, resources);

    libraryScanned = true;
}

void KRPresetHandler::scanFactoryPresets (const juce::File& folder)
{
    for (const auto& file : presetfolders::findPresetFilesRecursively (folder))
    {
        const auto record = factoryrecords::read (file);
        factoryPresetNames.add (record.name);
        factoryPresets.add (record);
        allPresets.add (record);
    }

    // `allPresets` was empty on entry, so after this sort its first `factoryPresetNames.size()`
    // entries are the factory records sorted by name, and `readFavourites` relies on that.
    // `factoryPresets` keeps scan order.
    if (allPresets.size() > 1)
    {
        ComparatorForPresetSort byName { "Name" };
        allPresets.sort (byName);
        factoryPresetNames.sort (false);
    }
}

void KRPresetHandler::scanUserBanks()
{
    // Folders whose names only look different are one bank.
    juce::StringArray banks;
    // Folders are grouped under the name `bankNameOf` gives them, and the banks keep the order in
    // which they were first met.
    std::unordered_map<juce::String, juce::Array<juce::File>> foldersOf;

    for (const auto& folder : presetfolders::listBankFolders (getPresetsFolder()))
    {
        const auto bank = presetfolders::bankNameOf (folder);

        if (! foldersOf.contains (bank))
            banks.add (bank);

        foldersOf[bank].add (folder);
    }

    juce::Array<juce::File> leftOut;
    juce::StringArray notRead;

    for (const auto& bank : banks)
    {
        // The files of every folder of one bank are gathered together, so name clashes across
        // those folders surface in `leftOut`.
        const auto files = presetfolders::findBankPresetFiles (foldersOf[bank]);

        // Listed, but its presets cannot be: they are not gone, and their
        // favourites stay.
        if (files.whyNotRead.isNotEmpty())
        {
            banksNotRead[bank] = files.whyNotRead;
            notRead.add (bank);
        }

        for (const auto& file : files.listed)
        {
            const auto record = presetfile::readRecord (file, bank);
            // `getReference` creates the bank's entry on first use.
            bankMap.getReference (bank).add (record);
            userPresetNames.add (record.name);
            userPresets.add (record);
            allPresets.add (record);
        }

        leftOut.addArray (files.leftOut);
        // A bank is named even when it yields no file.
        bankNames.addIfNotAlreadyThere (bank);
    }

    // Reported after all banks, so left-out files come as a single message and unread banks as one
    // message each.
    reportFilesLeftOut (leftOut);
    reportBanksNotRead (notRead);
}

void KRPresetHandler::reportBanksNotRead (const juce::StringArray& banks)
{
    for (const auto& bank : banks)
        reportProblem ("Preset Library", "The bank \"" + bank + "\" could not be read: " + whyBankNotRead (bank)
                                             + ". Its presets are not listed, and its favourites are kept. They are "
                                             + "listed at the next start at which the bank can be read.");
}

void KRPresetHandler::reportFilesLeftOut (const juce::Array<juce::File>& leftOut)
{
    if (leftOut.isEmpty())
        return;

    // With 7 files left out, the first 5 are named as "folder/file" and "and 2 more" follows.
    constexpr int namedAtMost = 5;
    juce::StringArray named;

    for (int i = 0; i < juce::jmin (namedAtMost, leftOut.size()); ++i)
        named.add ("\"" + leftOut.getReference (i).getParentDirectory().getFileName() + "/" + leftOut.getReference (i).getFileName() + "\"");

    if (leftOut.size() > namedAtMost)
        named.add ("and " + juce::String (leftOut.size() - namedAtMost) + " more");

    reportProblem ("Preset Library", "Not listed: " + named.joinIntoString (", ") + ". Another file in the same bank has a name "
                                         + "that reads the same, and one name can stand for only one preset. Rename a file to "
                                         + "have it listed too.");
}

void KRPresetHandler::buildTypeMap()
{
    // `set` replaces, so a type that appears twice keeps its last subtypes.
    for (const auto& [type, subtypes] : presetvocabulary::parseTypeGroups (kstrPresetTypes))
        typeMap.set (type, subtypes);
}

void KRPresetHandler::readFavourites (const juce::File& application, const juce::File& resources)
{
    const auto file = presetfolders::firstExistingFile (application.getChildFile ("Presets/Favorites"),
                                                        resources.getChildFile ("Presets/Favorites"));

    // Without a favourites file there are no favourites and nothing is reported.
    if (! file.existsAsFile())
        return;

    juce::String text;
    if (auto read = presetfolders::readTextFile (file, maxFavouritesFileBytes, text); read.failed())
    {
        unreadFiles.add ({ application.getChildFile ("Presets/Favorites"), file });
        reportProblem ("Favourites", "The favourites file " + read.getErrorMessage());
        return;
    }

    // As AddToFavourites does for each entry, with the library and the
    // favourites looked up by hash: reading stays linear in their number.
    std::unordered_map<juce::String, int> factoryByName, userByKey;
    std::unordered_set<juce::String> userFavourites;

    // The backward walk lets lower indices overwrite higher ones: two factory "Pad" records at 3
    // and 4 leave 3 in the map. Only indices below the factory count are taken, which are the
    // factory records.
    for (int i = factoryPresetNames.size(); --i >= 0;) // the first of a name wins
        factoryByName[allPresets.getReference (i).name] = i;

    // User presets are keyed by name and bank together, so equal names in different banks stay
    // apart.
    for (int j = userPresets.size(); --j >= 0;)
        userByKey[favouritestext::keyOf (userPresets.getReference (j).name, userPresets.getReference (j).bank)] = j;

    for (const auto& entry : favouritestext::parse (text))
    {
        const auto name = presetnames::normalise (entry.name);
        const auto bank = presetnames::normalise (entry.bank);
        preset found;

        // An empty bank marks a factory favourite, as in "Pad|".
        if (bank.isEmpty())
        {
            if (const auto at = factoryByName.find (name); at != factoryByName.end())
                found = allPresets[at->second];
        }
        else if (const auto at = userByKey.find (favouritestext::keyOf (name, bank)); at != userByKey.end())
        {
            found = userPresets[at->second];
        }

        // `found` stays a default record when nothing matches; `favouriteRecordFor` decides from
        // it and from the name and bank whether an entry is kept.
        if (const auto record = favouriteRecordFor (found, name, bank))
        {
            // Factory favourites are added each time they appear, while a user favourite repeated
            // in the file is added once.
            if (record->bank.isEmpty() || userFavourites.insert (favouritestext::keyOf (record->name, record->bank)).second)
            {
                favouritePresets.add (*record);
                favouritePresetNames.add (record->name);
            }
        }

        raiseFavouritesChanged();
    }
}

void KRPresetHandler::readUserOptions (const juce::File& application, const juce::File& resources)
{
    // The members are references into the handler, so the loop fills its strings. `defaults` is
    // reset to the built-in text before each file is looked for.
    const struct
    {
        const juce::String& builtIn;
        juce::String& defaults;
        juce::String& user;
        const char* fileName;
    } families[] = {
        { kstrPresetStylesGenres, defaultGenres, userGenres, "presetStylesGenres" },
        { kstrPresetStylesCharacteristics, defaultCharacteristics, userCharacteristics, "presetStylesCharacteristics" },
        { kstrPresetStyles, defaultStyles, userStyles, "presetStyles" },
    };

    for (const auto& family : families)
    {
        family.defaults = family.builtIn;

        const auto relative = juce::String ("Presets/UserStyles/") + family.fileName;
        const auto file = presetfolders::firstExistingFile (application.getChildFile (relative),
                                                            resources.getChildFile (relative));
        if (! file.existsAsFile())
            continue;

        if (auto read = presetfolders::readTextFile (file, maxOptionFileBytes, family.user); read.failed())
        {
            unreadFiles.add ({ application.getChildFile (relative), file });
            reportProblem ("Preset Options", "The option file " + read.getErrorMessage());
        }
    }
}

//==============================================================================
void KRPresetHandler::setProblemReporter (ProblemReporter reporter)
{
    problemReporter = std::move (reporter);

    if (! problemReporter)
        return;

    // The queue is emptied before delivery, and the reporter is already set, so anything reported
    // during delivery goes straight to it. An empty reporter leaves the queue as it is.
    const auto waiting = std::exchange (unreportedProblems, {});

    for (const auto& [title, message] : waiting)
        problemReporter (title, message);
}

void KRPresetHandler::reportProblem (const juce::String& title, const juce::String& message)
{
    // Problems that go to a reporter are not logged as well.
    if (problemReporter)
    {
        problemReporter (title, message);
        return;
    }

    juce::Logger::writeToLog (title + ": " + message);
    unreportedProblems.add ({ title, message });
}
