#pragma once

#include "platform/AtomicFile.h"
#include "preset_handling/browser/PopupMenuLookAndFeel.h"
#include "preset_handling/browser/SearchHelper.h"
#include "platform/DesktopOpener.h"
#include "preset_handling/store/Preset.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>
#include <unordered_map>

/** The preset store: every factory and user preset the synthesizer knows, the
    lists derived from them, the user banks, the favourites, the option
    vocabularies of the preset browser, the current preset and two change
    signals.

    The audio processor derives from it and implements the pure operations,
    which touch preset files and the engine. Everything else is concrete.

    Global preset index: with F = factoryPresetNames.size() and
    U = userPresetNames.size(), index 0..F-1 is a factory preset in name order
    (entry i of allPresets and of factoryPresetNames), index F..F+U-1 is user
    preset j = i-F (entry i of allPresets, entry j of userPresets and
    userPresetNames). Names, banks and paths compare exactly and
    case-sensitively.

    Index -1 means that no preset is named: the sound playing is not, or no
    longer, that of a listed preset (a selection or program change found
    none, the file of the one chosen could not be read, a restored state
    named one that is gone, the current preset was deleted, the default
    preset is not installed). The sound itself is left as it is. With -1 the name and bank queries give empty texts, nothing can
    be saved over (currentPresetIsSavedUserPreset is false), the header strip
    shows no name, the browser marks no row and shows no details (but those
    of a chosen preset whose file could not be read, and why), stepping
    goes on from the place of the preset whose load failed, of the current
    preset that was deleted, or of the one a restored state names, and
    else starts at the first preset, and the plug-in state records
    "presetIndex" -1 with the name and bank of that preset, if any. The
    store never leaves another index outside 0..F+U-1 behind (a failed
    lookup sets -1), and whatever changes
    the lists keeps the index on the same preset, or sets -1 when that preset
    has gone. So the preset named is always the one last loaded, saved or
    restored, and "Save" writes into no other.

    Thread: message thread only, no lock. A MIDI program change arrives on the
    audio thread and must be handed over before it reaches selectPreset.

    Files: the favourites and the three user option files live below the
    application folder of PluginUtilis::Singleton; they are written whole and
    atomically, the favourites whenever they change and all four when the store
    is destroyed — but only once the library has been scanned, so a store that
    never read them can never overwrite them with nothing. A file the scan
    found but did not read (too large, unreadable) is not written over either:
    while its list stays unchanged nothing is written, and before the first
    change the file is kept beside the new one under its name + ".unread"
    (or, when that is taken, the next free name; the player is told which).
    A favourites change, a preset deletion or a bank deletion that fails on
    disk leaves the lists as the disk has them, and the store says so through
    its problem reporter.

    Nothing among the factory presets is ever changed: every action that
    writes, makes, replaces or removes a preset file or a bank folder, and
    every write of the favourites and option files and their folders, asks
    mayChangeOnDisk first, and one that is refused tells the player why.
    A file or folder that exists but may not be read is never taken for
    gone: nothing leaves the lists or the favourites for it, and the player
    is told the system's reason.
*/
class KRPresetHandler
{
public:
    KRPresetHandler();

    /** Writes the three user option files and then the favourites file (when
        the library was scanned; a file the scan did not read only when its
        list has changed), then releases everything. */
    virtual ~KRPresetHandler();

    //==============================================================================
    // Implemented by the processor.

    /** Shows or hides the editor's preset browser. */
    virtual void showPresetBrowser (bool show) = 0;
    /** Opens the save dialog. */
    virtual void showSavePresetDailog() = 0;
    /** Writes a new user preset file for `p` and registers the record. */
    virtual void savePreset (const preset& p) = 0;
    /** Rewrites the current user preset's file. */
    virtual void overwritePreset() = 0;
    /** Loads a preset file into the engine and the parameters. Called by
        selectPreset on every selection, also with an empty path when the
        selection found nothing. A load that reads nothing from the file
        changes nothing of the sound and calls presetCouldNotBeLoaded. */
    virtual void loadPreset (const juce::String& filePath) = 0;
    /** A new element holding the engine data, owned by the caller. */
    virtual std::unique_ptr<juce::XmlElement> getEngineDataAsXml() = 0;
    /** Applies engine data; the element stays the caller's. */
    virtual void loadEngineDataFromXml (juce::XmlElement* engineData) = 0;
    /** Selects a preset by name. */
    virtual void loadDefaultPreset (const juce::String& name) = 0;

    /** Hook; nothing calls it. */
    virtual void loadPresetSelection (const preset&, bool, bool) {}
    /** Hook for the preset writer while it builds a preset file. */
    virtual void addMiscChildElements() {}
    /** Hook for the preset loader. */
    virtual void loadPluginStateFromPreset (juce::XmlElement*) {}

    //==============================================================================
    // Library scan (once, while the processor is built; message thread).

    /** Fills the store from disk: factory presets (sorted by name), tidies
        and scans the user banks ("User" first in bankNames), builds the type
        map, reads the favourites and the user option files. Never fails.
        Every preset file and bank folder is listed whatever its name holds
        (the name rules guard only what the program writes); a preset file
        that cannot be parsed is listed with the defaults of a new record.
        Of user preset files in one bank whose names read the same, one is
        listed (see presetfolders::findBankPresetFiles) and the player is
        told which were not. A favourites or option file larger than its
        bound below is not read, and the problem is reported. */
    void initializePresetsInfo();

    /** The most the favourites file may hold: far more than the 500,000
        favourites of ordinary names it would take, and few enough that
        reading it cannot stall the start. */
    static constexpr juce::int64 maxFavouritesFileBytes = 8 * 1024 * 1024;
    /** The most a user option file may hold: thousands of options more than
        any option pane can show. */
    static constexpr juce::int64 maxOptionFileBytes = 256 * 1024;

    /** The user presets folder, <user library>/Audio/Presets/Halvorn/Velmora/
        Resources/Presets, created level by level when missing (a failed
        creation is ignored; the folder is returned all the same). Bank
        folders are its immediate sub-folders; build their paths with
        presetnames::childInside so that no name can leave it. */
    static juce::File getPresetsFolder();

    /** The factory presets folder, <resources>/Presets/Factory (the folder
        locator's resources folder), read at the scan and never written. */
    static juce::File getFactoryPresetsFolder();

    /** The one rule of every action that writes, makes, replaces or removes
        a file or folder of the library (save, save as, overwrite, delete
        preset, delete bank, a new bank, the presets folder's own levels, the
        scan's tidying, and the store's own favourites and option files and
        their folders): fails when the change at `path` could change
        anything among the factory presets, however the path reaches them,
        and also when that cannot be told (what cannot be told is not
        touched). A link at `path` is replaced or removed, never followed
        (see factoryrule::wouldChange); with Links::follow the change is
        taken where such a write lands, at the file the link leads to. The
        failure names `what` (the bank "Pad", say) and says why: "<what>
        leads into the factory presets, which are never changed." only for a
        path that does lead there, else "<what> could not be read: " and the
        system's reason. */
    static juce::Result mayChangeOnDisk (const juce::File& path, const juce::String& what,
                                         platform::atomicfile::Links links = platform::atomicfile::Links::replace);

    /** mayChangeOnDisk for writing preset `name`'s file `file` in user bank
        `bank`, worded as the save it refuses: "The preset "<name>" was not
        saved: " and mayChangeOnDisk's reason for the bank. Every write of a
        preset file asks it first, before anything else is said about the
        file. */
    static juce::Result mayWritePresetFile (const juce::File& file, const juce::String& name, const juce::String& bank);

    /** Makes `folder`, with its missing levels, when it is not a folder yet
        and mayChangeOnDisk allows it; fails, saying why, when it is not a
        folder afterwards. */
    static juce::Result makeFolder (const juce::File& folder);

    /** Makes the folder of user bank `bank` (getBankFolder) when it is not
        there, creating the presets folder's missing levels with it. Fails,
        saying why, for a name the rules refuse, a folder mayChangeOnDisk
        refuses (nothing is made, and the reason is mayChangeOnDisk's) and a
        failed creation. */
    static juce::Result createBankFolder (const juce::String& bank);

    /** The file that saving the user preset `name` in `bank` writes: the
        file of the preset the library lists under that name and bank (which
        may have been saved with blanks around its name, in another Unicode
        form or with another case of the extension), else
        <bank folder>/<name>.Velmora, the bank folder as getBankFolder gives
        it. A file that is not listed is never chosen: when no preset of that
        name is listed and <name>.Velmora is there all the same (a file left
        out by the scan, or one that came after it), this fails, saying so,
        or with mayWritePresetFile's reason where that refuses the file.
        `name` must pass the name rules (as normalised); otherwise the failure
        says why. On failure `file` is left as it was. Creates nothing. Names
        that differ only in letter case name different files. */
    juce::Result getUserPresetFile (const juce::String& name, const juce::String& bank, juce::File& file) const;

    /** The folder of user bank `bank`: the existing bank folder the library
        lists under that name (whatever its name holds, found by listing, so
        it lies directly in the presets folder), else the folder a new bank
        of that name gets, for which the name must pass the name rules (as
        normalised). On failure `folder` is left as it was. Creates nothing. */
    static juce::Result getBankFolder (const juce::String& bank, juce::File& folder);

    /** Sets the seven attributes of a preset file's "Info" element from `p`. */
    static void setInfoElement (juce::XmlElement& info, const preset& p);

    //==============================================================================
    // Lookup, stepping and selection.

    /** Name of the current preset; empty when the index names no preset. */
    juce::String getPresetName() const;
    /** Bank of the current preset; empty for a factory preset or no preset. */
    juce::String getPresetBank() const;
    /** True when the current index names a listed preset (not -1). */
    bool hasCurrentPreset() const;
    /** Names no preset (index -1, selection emptied) and leaves the sound as
        it is. */
    void clearCurrentPreset();
    /** Global index of the factory preset `name` (empty bank; -1 when none) or
        of the user preset `name` in `bank` (F+U when none). */
    int getPresetIndex (const juce::String& name, const juce::String& bank) const;
    /** Position in userPresets of the preset `name` in `bank`, or -1. */
    int getIndexFromUserPresets (juce::String name, juce::String bank) const;
    /** A copy of the user preset `name` in `bank`, or a new record. */
    preset getPresetFromUserPresets (const juce::String& name, const juce::String& bank) const;
    /** The user preset when `bank` is not empty, else the first factory preset
        of that name; a new record when there is none. */
    preset getPresetFromAllPresets (const juce::String& name, const juce::String& bank) const;
    /** Position of the first record of `presets` with p's name and filePath, or -1. */
    static int getPresetIndexIfPreset (const preset& p, const juce::Array<preset>& presets);

    /** Makes a preset current and has the processor load it. With a name, the
        preset `name` in `bank` is chosen and `index` plays no part; without,
        the preset at global index `index` (truncated toward zero) is chosen,
        resolved to the first preset of its name and bank. Afterwards the
        current index is that of the choice and selectedPresetInfo and
        selectedPresetFile describe it; when nothing matched (a program change
        past the library's end, a preset that is gone) no preset is named.
        loadPreset(selectedPresetFile) is called in both cases, with an empty
        path when nothing matched, which changes nothing of the sound (held
        notes ring on, the edits stay). When the chosen file cannot be read,
        the load names no preset either. */
    void selectPreset (float index, const juce::String& name, const juce::String& bank);

    /** Steps by `step` (normally +1 or -1) without wrapping, through all
        presets or, with favouritesOnly, through the favourites in their list
        order, passing over favourites whose preset is gone (or that stand for
        the current preset again); at either end the end preset is selected
        and loaded again. After a selection whose file could not be loaded,
        the step goes on from that preset's place in the list it steps
        through (where it was, when it has left the list since), so a damaged
        preset is stepped past like any other. From no preset otherwise,
        stepping through all presets starts at the first one, and through the
        favourites at the first favourite that is there. */
    void stepThroughPresets (int step);

    /** Registers the user preset `record`, whose file savePreset has just
        written at record.filePath: it replaces the listed record of that
        name and file, or joins the lists at their end (and its bank's), and
        it becomes the current preset. */
    void presetSaved (const preset& record);

    /** Removes the user preset `p` (the store's record of its name and
        bank), whose file the caller has deleted, from allPresets,
        userPresets, userPresetNames, its bankMap entry and the favourites.
        The current index and selection stay as they are (the deletions below
        keep them on the current preset). A record not in the lists changes
        nothing. */
    void updatePresetsDataAfterDelete (const preset& p);

    /** To be called by loadPreset when it loaded nothing from `filePath`
        (none given, gone, damaged, not readable, or no preset). Names no
        preset, so the sound, which stays as it was, is named for no file and
        "Save" writes into none. For a file that was chosen, tells the player
        which preset could not be loaded and why (a file that may not be read
        with the system's reason, not as damaged), and when its file is gone,
        takes that preset off the lists (a favourite of it stays, shown as
        missing); a file that cannot be reached (its folder may not be
        read) is not gone, and stays listed. The preset stays the place
        stepping goes on from. */
    void presetCouldNotBeLoaded (juce::String filePath);

    /** The listed preset the last selection chose but could not load (its
        file is there, but damaged, not a preset or not readable), while no
        preset has been named since and it has not left the lists; a new
        record (empty name) otherwise. The browser describes it and offers
        to delete it like any user preset. */
    preset getUnloadablePreset() const;

    /** Why getUnloadablePreset could not be loaded, in words for the player
        ("Its file "Zulu.Velmora" is damaged or is not a preset."); empty
        when there is no such preset. */
    juce::String whyNotLoaded() const;

    /** Why bank `bank` was found but its presets are not listed, in the
        system's words ("permission denied"): the scan could not list its
        folder. Empty for any other bank. */
    juce::String whyBankNotRead (const juce::String& bank) const;

    /** True when the current preset is a user preset whose file exists: only
        such a preset can be saved over (overwritePreset). */
    bool currentPresetIsSavedUserPreset() const;

    /** Writes the current preset into a plug-in state's "PresetInfo":
        "presetIndex" (the current index, -1 for none), "presetName" and
        "presetBank" (empty for a factory preset). With no preset named,
        the name and bank are those of the preset stepping goes on from
        (empty when there is none), so that a restart steps on from there.
        When that preset has left the lists (deleted, or found gone), the
        presets it stood between are written too, each by name and bank:
        "nextPresetName"/"nextPresetBank" and "previousPresetName"/
        "previousPresetBank" in all presets, and "nextFavouriteName"/
        "nextFavouriteBank" and "previousFavouriteName"/
        "previousFavouriteBank" in the favourites when it was one; those
        that are not there (an end of the list) are left out. */
    void describeCurrentPreset (juce::ValueTree& presetInfo) const;

    /** Makes current, without loading it, the preset a restored plug-in
        state's "PresetInfo" names. A library scanned anew may number its
        presets differently (a preset saved since was appended, the next scan
        sorts it in), so the preset is found by name and bank. A state
        written before the bank was recorded is matched by name alone, and
        only where exactly one preset carries that name: of two, the one
        saved may be the one deleted since. When no preset matches (its file
        was deleted or renamed since), or the state named none ("presetIndex"
        -1 or no name), no preset is named: the restored sound is not that
        of any listed preset; a state of "presetIndex" -1 that names a listed
        preset makes it the place stepping goes on from, and one that names
        a preset no longer listed makes stepping go on from between the
        presets the state says it stood between. The selection
        (selectedPresetInfo, selectedPresetFile) then describes the current
        preset, so browsing does not load it again over the restored sound. */
    void restoreCurrentPreset (const juce::ValueTree& presetInfo);

    //==============================================================================
    // The header's preset menu (message thread).

    /** Item ids of the preset menu. A factory preset's item is factoryBase +
        its position in factoryPresetNames, a user preset's userBase + its
        position in userPresets. */
    enum PresetMenuIds
    {
        factoryBase = 1000,
        userBase = 100000,
        saveItem = 200001,
        saveAsItem = 200002,
        favouritesOnlyItem = 200003,
        revealFolderItem = 200005
    };

    /** Shows the preset menu (buildPresetMenu) asynchronously at the mouse;
        the chosen item is carried out by performPresetMenuChoice. A menu
        still open when the store goes away does nothing. */
    void select();

    /** The presets the items of a preset menu show, as the library holds
        them when it is built: item factoryBase + i shows factory[i], item
        userBase + j shows user[j]. The library may change while the menu is
        open (a program change onto a preset whose file is gone takes it off
        the lists), so an item is carried out by what it shows, never by a
        position in the lists of the moment. */
    struct PresetMenuItems
    {
        juce::StringArray factory;
        juce::Array<KRSelectedPresetInfo> user;
    };

    /** The items a preset menu built now shows. */
    PresetMenuItems presetMenuItems() const;

    /** The preset menu: "Factory Presets" and "User Presets" sub-menus
        (`shown`), then "Save" (only for currentPresetIsSavedUserPreset),
        "Save as...", "Browse Favorites Only" (ticked while favouritesOnly)
        and "Reveal Preset Folder", drawn with presetMenuLookAndFeel. */
    juce::PopupMenu buildPresetMenu (const PresetMenuItems& shown);

    /** Carries out item `id` of a preset menu whose items showed `shown`:
        a preset item selects the preset it showed, by name and bank, and
        does nothing when that preset has gone meanwhile; 0 (dismissed) and
        ids that name no item do nothing. "Reveal Preset Folder" hands the
        user presets folder to the desktop; when it cannot be shown there,
        the problem reporter says why and names the folder. */
    void performPresetMenuChoice (int id, const PresetMenuItems& shown);

    //==============================================================================
    // Favourites and user option files.

    /** True when a favourite has exactly this name and bank. */
    bool isInFavouritesList (juce::String name, juce::String bank) const;

    /** Adds the preset `name` in `bank` to the favourites (a user preset only
        once; a factory preset is appended every time) and raises
        favouritesChangedValue. A name and bank that match no preset are kept
        as given, so a favourite whose preset is missing for now survives; an
        empty name names no preset and adds nothing (nor does the scan list
        a nameless record of the favourites file). */
    void AddToFavourites (juce::String name, juce::String bank);

    /** Removes the favourite for `name` in `bank`, if any, and raises
        favouritesChangedValue in every case. */
    void RevomeFromFavourites (juce::String name, juce::String bank);

    /** Removes the first favourite with p's name and an empty bank. Does not
        raise the change signal. */
    void removeFavFactoryPreset (const preset& p);

    /** Removes the first favourite with p's name and bank. Does not raise the
        change signal. */
    void removeFavUserPreset (const preset& p);

    /** Deletes user bank `bank` from disk (each of its folders with all it
        holds; a symbolic link is removed, not followed) and brings the lists
        to what the disk then holds: the bank's presets whose files are gone
        leave every list and the favourites, and the bank leaves bankNames
        and bankMap once none of its folders is left. Deletes nothing and
        fails when there is no such bank folder, when a folder of it leads
        among the factory presets (mayChangeOnDisk) and when one may not be
        read; fails too when anything could not be deleted. Every failure is
        reported. The sound is never touched: the current preset stays
        current, and when its own file was deleted no preset is named (the
        sound can still be saved as a new preset), and stepping goes on from
        its place. */
    juce::Result deleteUserBank (const juce::String& bank);

    /** Whether deleteUserPreset would delete the store's record of user
        preset `p`: fails, saying why in words for the player, for a factory
        preset or a preset not listed, a file that is already gone, a folder
        or anything that cannot be reached in its file's place, and a file
        that mayChangeOnDisk refuses. The browser offers "Delete Preset" only
        where this is ok. Looks at the disk; message thread. */
    juce::Result checkUserPresetDeletion (const preset& p) const;

    /** Deletes the file of the store's record of user preset `p` (found by
        name and bank, never by a path rebuilt from them) and drops it from
        the lists, keeping the current preset and the sound as deleteUserBank
        does. Deletes nothing and fails where checkUserPresetDeletion does
        (the lists are then left alone), and fails when the file could not
        be deleted; every failure is reported. */
    juce::Result deleteUserPreset (const preset& p);

    /** Replaces the user option file `fileName` ("presetStylesGenres",
        "presetStylesCharacteristics" or "presetStyles") below
        <application folder>/Presets/UserStyles with `text`, atomically,
        through its links, making the folder when it is missing. Any other
        file name, and a file or folder mayChangeOnDisk refuses, is refused
        and nothing is written. */
    static juce::Result writeToUserOutputFile (const juce::String& fileName, const juce::String& text);

    /** To be asked before the user option list kept in the file `fileName`
        changes (userGenres for "presetStylesGenres", and so on). When the
        scan did not read that file, it is first kept beside the new one
        (see the class notes) and the player is told. False when that
        failed: the list must then stay as it is; the player has been told
        why. Message thread. */
    bool prepareUserOptionsChange (const juce::String& fileName);

    //==============================================================================
    // Problems the player must hear about.

    /** Shows the player a problem: a dialog title and a message. */
    using ProblemReporter = std::function<void (const juce::String& title, const juce::String& message)>;

    /** Sets the reporter (the editor's, while it exists) or, given an empty
        function, removes it. Problems reported while there was none (a file
        the start-up scan did not read) are handed to the new one at once,
        oldest first. Message thread. */
    void setProblemReporter (ProblemReporter reporter);

    /** Hands a problem to the reporter, or keeps it (and logs it) until one
        is set. Message thread. */
    void reportProblem (const juce::String& title, const juce::String& message);

    //==============================================================================
    // State, read and written directly by the processor, header and browser.

    std::unique_ptr<SearchHelper> searchHelper;
    int currentPresetIndex = 0;
    juce::Value presetChangedValue { juce::var (-1) };    ///< inverted on every preset change
    juce::Value favouritesChangedValue { juce::var (1) }; ///< raised by one on every favourites call
    bool favouritesOnly = false;
    bool presetModified = false;
    bool presetLoading = false;
    bool pendingDefaultPresetActive = true;
    juce::OwnedArray<juce::XmlElement> presetXmlElements;

    juce::String defaultGenres, defaultCharacteristics, defaultStyles;
    /** User-added options, each preceded by "|" ("|First|Second"). */
    juce::String userGenres, userCharacteristics, userStyles;

    juce::Array<preset> allPresets;
    juce::Array<preset> factoryPresets;
    juce::Array<preset> userPresets;
    juce::Array<preset> favouritePresets;
    juce::String selectedBank;
    juce::StringArray factoryPresetNames;
    juce::StringArray userPresetNames;
    juce::StringArray favouritePresetNames;
    juce::StringArray bankNames;
    juce::HashMap<juce::String, juce::Array<preset>> bankMap;
    juce::HashMap<juce::String, juce::StringArray> typeMap;
    PopupMenuLookAndFeel presetMenuLookAndFeel;
    /** Shows the presets folder for "Reveal Preset Folder". */
    platform::DesktopOpening folderOpening;
    KRSelectedPresetInfo selectedPresetInfo;
    juce::String selectedPresetFile;

    /** How the last savePreset or overwritePreset ended (the processor sets
        it; the failure carries the message the player was shown), so a
        dialog that asked for the save can tell whether to close. */
    juce::Result lastPresetWrite = juce::Result::ok();

private:
    void scanFactoryPresets (const juce::File& folder);
    void scanUserBanks();
    /** Tells the player which preset files the scan did not list. */
    void reportFilesLeftOut (const juce::Array<juce::File>& leftOut);
    void buildTypeMap();
    void readFavourites (const juce::File& application, const juce::File& resources);
    void readUserOptions (const juce::File& application, const juce::File& resources);

    /** getPresetIndex, with -1 for a user preset that is not listed either. */
    int indexOrNone (const juce::String& name, const juce::String& bank) const;
    /** Makes the preset at `index` current with its selection, or names none
        when `index` is -1. */
    void nameCurrentPreset (int index);
    /** Runs `removal`, which takes presets out of the lists, and keeps the
        current index on the preset that was current, or names none when that
        preset has gone; tells the listeners when the current preset changed.
        The place stepping goes on from (the preset that was current, or the
        step origin) follows the lists as they close up. */
    void keepCurrentPresetAcross (const std::function<void()>& removal);

    /** Why `file`, which is not gone, gave no preset, to follow "its file
        ...": "could not be read: " and the system's reason when it may not
        be reached or opened, "is a folder, not a preset file" for a folder,
        else "is damaged or is not a preset". */
    static juce::String whyFileCouldNotBeRead (const juce::File& file);
    /** The listed preset whose file is `filePath`, or a new record. */
    preset listedPresetOfFile (const juce::String& filePath) const;
    /** Takes the listed preset whose file is `filePath` off allPresets and
        the factory or the user lists and its bank's; not off the favourites.
        The caller keeps the current index right. */
    void forgetListedPreset (const juce::String& filePath);

    /** The global index a step through all presets goes to from no preset
        named: on from the place of the step origin, or from before the
        first preset. */
    int stepTargetFromNoPreset (int step) const;
    /** Position in the favourites of the current preset, or, with none
        named, of the step origin; -1 when neither is a favourite. */
    int favouriteStepOrigin() const;
    int favouriteStepTarget (int step) const;
    /** The only preset named `name`, in any bank; -1 when none or several are. */
    int findRestoredPreset (const juce::String& name) const;
    /** Makes the preset `name` (in the state's bank), which a restored state
        names as the place stepping goes on from but this start does not
        list, the step origin at the place of the presets the state says it
        stood between; no origin when none of them is listed. */
    void restoreGoneStepOrigin (const juce::ValueTree& presetInfo, const juce::String& name);
    /** Position of the first favourite of this name and bank, or -1. */
    int favouriteIndexOf (const juce::String& name, const juce::String& bank) const;

    /** The record AddToFavourites keeps for `name` in `bank`, given what the
        library holds for them (`found`, a new record when nothing): the
        library's, or one standing for a missing preset as given. Nothing
        for an empty name (no preset), or when the pair could not be read
        back from the favourites file. */
    std::optional<preset> favouriteRecordFor (const preset& found, const juce::String& name, const juce::String& bank);
    void raiseFavouritesChanged();
    /** Applies `change` to the favourite lists and, once the library is
        scanned, writes them; when the write fails, the lists go back to what
        the file holds and the problem is reported. */
    void changeFavourites (const std::function<void()>& change);
    juce::Result saveFavourites();
    void saveUserOptions();

    /** Before `target` (the favourites or an option file below the
        application folder) is written: when the scan did not read it,
        renames it to a free name beside it and tells the player. Fails,
        saying why, when the rename does. */
    juce::Result keepUnreadFileAside (const juce::File& target);
    /** Position in unreadFiles of the list written to `target`, or -1. */
    int indexOfUnreadFile (const juce::File& target) const;
    /** True while the list written to `target` is one whose file the scan did
        not read and `text`, what would be written, is empty: the list has not
        changed since. */
    bool isUnreadAndUnchanged (const juce::File& target, const juce::String& text) const;
    void dropBankRecordsGoneFromDisk (const juce::String& bank);
    /** Why the deletion of bank `bank`, whose folders are `folders`, must not
        start (empty when it may): no folder, or one that leads among the
        factory presets or may not be read. */
    juce::String whyBankCannotBeDeleted (const juce::String& bank, const juce::Array<juce::File>& folders) const;
    /** Tells the player which banks the scan could not read. */
    void reportBanksNotRead (const juce::StringArray& banks);

    /** Set once the scan has read the favourites and option files; until then
        nothing of theirs is written. */
    bool libraryScanned = false;

    /** The banks whose folder the scan could not list, with the system's
        reason: their presets are not listed, their favourites are kept. */
    std::unordered_map<juce::String, juce::String> banksNotRead;

    /** Where stepping goes on from while no preset is named: the preset the
        last selection chose and could not load (while it is still listed,
        the browser describes it and why), the current preset that was
        deleted, or the preset a restored state names. Dropped whenever a
        preset is named (by a selection, a step, a restore or a save) or
        none is named for another reason (clearCurrentPreset). */
    struct StepOrigin
    {
        preset record;           ///< the store's record (name, bank, file)
        int place = -1;          ///< its global index, or where it stood once it left the lists
        int favouritePlace = -1; ///< where it stood in the favourites once it left them; -1 when it was none
        juce::String why;        ///< why it could not be loaded, for the player; empty for no such reason
        /** Once it has left the lists, the global index a step back goes
            to, when that is not just before `place`: a start found the
            presets it stood between apart (the scan lists a preset saved
            in the last session where its folder lists it). */
        std::optional<int> placeBefore;
    };

    std::optional<StepOrigin> stepOrigin;

    /** A list whose file the scan found but refused to read: the file the
        list is written to, and the one that was not read (the same file, or
        its fallback in the resources folder, which is never written). */
    struct UnreadFile
    {
        juce::File target;
        juce::File notRead;
    };

    /** Kept until the list first changes. */
    juce::Array<UnreadFile> unreadFiles;

    ProblemReporter problemReporter;
    juce::Array<std::pair<juce::String, juce::String>> unreportedProblems;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KRPresetHandler)
    JUCE_DECLARE_NON_COPYABLE (KRPresetHandler)
};
