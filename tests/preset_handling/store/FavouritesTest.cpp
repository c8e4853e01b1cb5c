/*
 * Tests how the preset store keeps favourites and the user option lists on disk. Each test builds
 * folders through the StoreFolders fixture, starts a RecordingStore with initializePresetsInfo and
 * makes changes. Many tests then let the store go out of scope so its shut-down writes, and
 * compare the bytes left on disk. Favourites are stored as "name|bank;" records in one file, and
 * the option families are files under Presets/UserStyles. The Favourites fixture seeds two presets
 * and collects problem reports through listen. UnreadFiles reruns one scenario over four cases in
 * which the start refused a file, either for its size or for its permissions.
 */
#include "PresetStoreFixture.h"

#include <tuple>

#include "platform/LinuxFolders.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedUndeletable.h"
#include "support/ScopedUnreadable.h"

namespace storetest
{
namespace
{
class Favourites : public StoreFolders
{
protected:
    // Runs the base SetUp first, then seeds the two presets the tests name: a factory Pad, which
    // is listed with an empty bank, and a user Lead 1 in bank Drums.
    void SetUp() override
    {
        StoreFolders::SetUp();
        writePreset (resources().getChildFile ("Presets/Factory/Pad.Velmora"));
        writePreset (userPresets().getChildFile ("Drums/Lead 1.Velmora"));
    }

    // Favourites are read from and written to this path under the application folder, not the
    // resources folder.
    static juce::File favouritesFile() { return applicationFolder().getChildFile ("Presets/Favorites"); }
    // name is one of presetStyles, presetStylesGenres or presetStylesCharacteristics, the three
    // option families kept in Presets/UserStyles.
    static juce::File optionFile (const char* name) { return applicationFolder().getChildFile ("Presets/UserStyles").getChildFile (name); }

    // Compares raw bytes rather than text, so a trailing blank or a changed terminator still
    // shows. A missing file leaves the block empty.
    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    // Each add or remove raises this value by one, so tests compare a reading taken before with
    // one taken after to count the raises.
    static juce::int64 counter (const RecordingStore& s) { return s.favouritesChangedValue.getValue(); }

    // Records each problem as "title: message". As FilesOverTheirBound shows, problems found
    // before a reporter is set are handed to it once it is set, so tests clear reported when they
    // only want later reports.
    void listen (RecordingStore& store)
    {
        store.setProblemReporter ([this] (const juce::String& title, const juce::String& message) {
            reported.add (title + ": " + message);
        });
    }

    juce::StringArray reported;
};

// The file is rewritten after every add and remove, in the order the favourites were added, so Pad
// re-added after its removal goes to the end.
TEST_F (Favourites, AreWrittenByteForByteWhenTheyChangeAndAtShutDown)
{
    {
        RecordingStore store;
        store.initializePresetsInfo();
        // The start alone writes no favourites file.
        EXPECT_FALSE (favouritesFile().exists());

        store.AddToFavourites ("Pad", "");
        store.AddToFavourites ("Lead 1", "Drums");
        EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;Lead 1|Drums;");

        store.RevomeFromFavourites ("Pad", "");
        EXPECT_EQ (favouritesFile().loadFileAsString(), "Lead 1|Drums;");
        store.AddToFavourites ("Pad", "");
    }

    // Checked after the store is destroyed, so the shut-down write is what is seen. 18 is the
    // length of the expected text, with no terminator after it.
    EXPECT_EQ (bytesOf (favouritesFile()), juce::MemoryBlock ("Lead 1|Drums;Pad|;", 18));
}

// A store that started and changed nothing still leaves four files at shut-down, each zero bytes
// long.
TEST_F (Favourites, WithNoneTheShutDownLeavesEmptyFilesForFavouritesAndEveryOptionFamily)
{
    {
        RecordingStore store;
        store.initializePresetsInfo();
    }

    for (const auto& f : { favouritesFile(), optionFile ("presetStylesGenres"),
                           optionFile ("presetStylesCharacteristics"), optionFile ("presetStyles") })
    {
        EXPECT_TRUE (f.existsAsFile()) << f.getFullPathName();
        EXPECT_EQ (f.getSize(), 0);
    }
}

TEST_F (Favourites, UserOptionsRoundTripVerbatimAndOptionFilesAreNamedNowhereElse)
{
    // The leading separator and trailing newline let the test see that the text is kept verbatim
    // rather than tidied.
    const juce::String genres = "|Funk Soul|Grime 2\n";
    writeText (optionFile ("presetStylesGenres"), genres);

    {
        RecordingStore store;
        store.initializePresetsInfo();
        EXPECT_EQ (store.userGenres, genres);
        // presetStyles did not exist before, so its content after shut-down can only come from
        // this appended text.
        store.userStyles << "|Glassy";
    }

    EXPECT_EQ (optionFile ("presetStylesGenres").loadFileAsString(), genres);
    EXPECT_EQ (optionFile ("presetStyles").loadFileAsString(), "|Glassy");

    const auto outside = applicationFolder().getChildFile ("Presets/evil");
    // The relative names leave the UserStyles folder, "Favorites" is the favourites file's name,
    // and the empty string names nothing. writeToUserOutputFile must fail on every one.
    for (const auto* hostile : { "../evil", "../../evil", "/tmp/evil", "Favorites", "" })
    {
        SCOPED_TRACE (hostile);
        EXPECT_TRUE (KRPresetHandler::writeToUserOutputFile (hostile, "x").failed());
    }
    // Presets/evil is where "../evil" would land if the name were joined as a path. The listing
    // below catches the other forms.
    EXPECT_FALSE (outside.exists());

    juce::StringArray written;
    // Listing everything under the application folder proves that no other file or folder
    // appeared. sort (false) sorts case-sensitively, so the expected order is fixed.
    for (const auto& f : applicationFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
        written.add (f.getRelativePathFrom (applicationFolder()));
    written.sort (false);

    EXPECT_EQ (written, juce::StringArray ("Presets", "Presets/Favorites", "Presets/UserStyles",
                                           "Presets/UserStyles/presetStyles",
                                           "Presets/UserStyles/presetStylesCharacteristics",
                                           "Presets/UserStyles/presetStylesGenres"));
}

// Records naming no preset on disk are kept: with the resources deleted, even Pad is such a
// record. Records with an empty or blank name ("|;" and " | ;") are dropped. "Odd|b|c;" keeps the
// name Odd and is written back whole.
TEST_F (Favourites, AreKeptAcrossAStartWithoutTheResourcesFolderButANamelessOneNever)
{
    writeText (favouritesFile(), "Pad|;Ghost|Old Bank;Lead 1|Drums;|;Odd|b|c; | ;");
    // With no resources folder there is no factory preset, so every favourite is kept only as a
    // stored record.
    ASSERT_TRUE (resources().deleteRecursively());

    {
        RecordingStore store;
        store.initializePresetsInfo();
        EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad", "Ghost", "Lead 1", "Odd"))
            << "a record without a name stands for no preset";
        EXPECT_TRUE (store.isInFavouritesList ("Ghost", "Old Bank"));
        EXPECT_FALSE (store.isInFavouritesList ("", ""));

        store.AddToFavourites ("", ""); // no preset named
        EXPECT_EQ (store.favouritePresetNames.size(), 4);
        EXPECT_FALSE (store.isInFavouritesList ("", ""));
    }

    // The shut-down rewrites the file without the nameless records and keeps the order of the
    // rest.
    EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;Ghost|Old Bank;Lead 1|Drums;Odd|b|c;");

    // A kept favourite can still be removed by the pair it is listed under.
    {
        RecordingStore store;
        store.initializePresetsInfo();
        store.RevomeFromFavourites ("Ghost", "Old Bank");
        store.RevomeFromFavourites ("Pad", "");
    }

    EXPECT_EQ (favouritesFile().loadFileAsString(), "Lead 1|Drums;Odd|b|c;");
}

// Checks that a favourites file and an option file that are symbolic links keep being links, and
// that the saved lists go to the files they point at.
TEST_F (Favourites, AFavouritesOrOptionFileThatIsALinkStaysALinkAndItsTargetGetsTheList)
{
    // The lists kept in a synced folder elsewhere.
    const auto synced = applicationFolder().getParentDirectory().getChildFile ("Synced");
    const auto favouritesList = synced.getChildFile ("favourites");
    const auto stylesList = synced.getChildFile ("styles");
    writeText (favouritesList, "Pad|;");
    writeText (stylesList, "|Old");
    // Made so that the styles link has a folder to be created in.
    optionFile ("presetStyles").getParentDirectory().createDirectory();
    // Called on the target, so favouritesList stays the real file and favouritesFile becomes the
    // link.
    ASSERT_TRUE (favouritesList.createSymbolicLink (favouritesFile(), false));
    ASSERT_TRUE (stylesList.createSymbolicLink (optionFile ("presetStyles"), false));

    {
        RecordingStore store;
        store.initializePresetsInfo();
        ASSERT_EQ (store.favouritePresetNames, juce::StringArray ("Pad"));
        ASSERT_EQ (store.userStyles, "|Old");
        store.AddToFavourites ("Lead 1", "Drums");
        store.userStyles << "|New";
    } // the quit

    // Each row holds the link's path, the synced file it must still point at, and the text that
    // file must hold after shut-down.
    for (const auto& [link, list, text] : { std::tuple { favouritesFile(), favouritesList, "Pad|;Lead 1|Drums;" },
                                            std::tuple { optionFile ("presetStyles"), stylesList, "|Old|New" } })
    {
        SCOPED_TRACE (link.getFileName());
        EXPECT_TRUE (link.isSymbolicLink()) << "replaced by a plain file";
        EXPECT_EQ (link.getLinkedTarget(), list);
        EXPECT_EQ (list.loadFileAsString(), text);
    }

    // Only the two lists are left in the synced folder: whatever file a save used on the way is
    // gone.
    EXPECT_EQ (synced.getNumberOfChildFiles (juce::File::findFiles, "*"), 2) << "no temporary file left beside the lists";
}

TEST_F (Favourites, ANearlyFullDiskKeepsTheFilesAndTheListsAsTheyWereAndSaysSo)
{
    writeText (favouritesFile(), "Pad|;Lead 1|Drums;");
    writeText (optionFile ("presetStyles"), "|Mine");

    RecordingStore store;
    store.initializePresetsInfo();
    listen (store);
    const auto signal = counter (store);
    {
        // The file size limit lasts for this block only, and every favourites save inside it is
        // expected to fail.
        testsupport::ScopedFileSizeLimit nearlyFull (8);
        // Each failed save puts the list in memory back to the file's content, yet the signal is
        // still raised once per call, two in all.
        store.AddToFavourites ("Pad", "");
        store.RevomeFromFavourites ("Pad", "");

        const auto result = KRPresetHandler::writeToUserOutputFile ("presetStyles", "|Mine|Yours|Theirs");
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("the disk is full")) << result.getErrorMessage();
    }

    EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;Lead 1|Drums;");
    EXPECT_EQ (optionFile ("presetStyles").loadFileAsString(), "|Mine");
    EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad", "Lead 1")) << "the lists show the file";
    EXPECT_EQ (store.favouritePresets.size(), 2);
    EXPECT_EQ (counter (store), signal + 2) << "so the views look again";

    // One report per failed favourites save. The failed styles write only returns its error and
    // adds no report.
    ASSERT_EQ (reported.size(), 2);
    for (const auto& r : reported)
        EXPECT_TRUE (r.startsWith ("Favourites: The favourites could not be saved") && r.contains ("the disk is full")) << r;

    // With room again, the next change is written.
    store.RevomeFromFavourites ("Lead 1", "Drums");
    // Once the limit's scope has ended, saving works again: removing Lead 1 leaves only Pad.
    EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;");
}

TEST_F (Favourites, FilesOverTheirBoundAreNotReadAndThePlayerIsToldOnceTheresSomeoneToTell)
{
    // The result is start followed by bytes characters, so it exceeds the bound by the length of
    // start.
    const auto oversized = [] (juce::int64 bytes, const juce::String& start) {
        return start + juce::String::repeatedString ("x", (int) bytes);
    };

    writeText (favouritesFile(), oversized (KRPresetHandler::maxFavouritesFileBytes, "Pad|;"));
    writeText (optionFile ("presetStyles"), oversized (KRPresetHandler::maxOptionFileBytes, "|Glassy"));
    writeText (optionFile ("presetStylesGenres"), "|Funk Soul");

    RecordingStore store;
    store.initializePresetsInfo();

    // An oversized file is ignored whole: not even the Pad record at its start is read.
    EXPECT_TRUE (store.favouritePresets.isEmpty());
    EXPECT_TRUE (store.userStyles.isEmpty());
    EXPECT_EQ (store.userGenres, "|Funk Soul") << "the rest is read";
    EXPECT_EQ (store.factoryPresetNames, juce::StringArray ("Pad"));

    // The reporter is attached only after the start, yet both reports arrive, favourites first.
    listen (store);
    ASSERT_EQ (reported.size(), 2);
    EXPECT_TRUE (reported[0].startsWith ("Favourites: The favourites file \"" + favouritesFile().getFullPathName() + "\" is larger than "))
        << reported[0];
    EXPECT_TRUE (reported[1].contains (optionFile ("presetStyles").getFullPathName())) << reported[1];
}

/** A favourites or option file that the start refused to read, and why. */
struct UnreadCase
{
    const char* fileName; ///< "Favorites" or a user option file
    bool tooLarge;        ///< else: its permissions keep the program out
};

// gtest finds this through argument lookup and uses it to name a case in failure output.
void PrintTo (const UnreadCase& c, std::ostream* os)
{
    *os << c.fileName << (c.tooLarge ? ", too large" : ", unreadable");
}

// Each case picks the favourites file or one option file, and says whether the start refuses it
// for its size or because it cannot be read.
class UnreadFiles : public Favourites,
                    public ::testing::WithParamInterface<UnreadCase>
{
protected:
    // Only "Favorites" selects the favourites file. Any other name is taken as an option file
    // under UserStyles.
    static bool isFavourites() { return juce::String (GetParam().fileName) == "Favorites"; }

    static juce::File target()
    {
        return isFavourites() ? favouritesFile() : optionFile (GetParam().fileName);
    }

    /** What the file held: a list the player made, and, to be too large, a
        tail of blanks that would read as nothing. */
    static juce::String original()
    {
        const juce::String list = isFavourites() ? "Pad|;Lead 1|Drums;" : "|Glassy|Warm";
        const auto bound = isFavourites() ? KRPresetHandler::maxFavouritesFileBytes : KRPresetHandler::maxOptionFileBytes;
        // Padding with exactly bound blanks puts the file over the bound by the list's own length:
        // 18 bytes over for "Pad|;Lead 1|Drums;", 12 for "|Glassy|Warm".
        return GetParam().tooLarge ? list + juce::String::repeatedString (" ", (int) bound) : list;
    }

    /** The store's start, with the file left unread. */
    void scan (RecordingStore& store)
    {
        // A file that is too large is refused by its content alone, so nothing needs to change
        // around the start.
        if (GetParam().tooLarge)
        {
            store.initializePresetsInfo();
            return;
        }

        // locked lives only until scan returns, so only the start meets the unreadable file.
        testsupport::ScopedUnreadable locked (target());
        if (! locked.active)
            GTEST_SKIP() << "this process can read a file whatever its permissions (root that cannot drop "
                            "CAP_DAC_OVERRIDE, or a file system without permissions): the unreadable case is not run";

        store.initializePresetsInfo();
    }

    /** The player's change to the list: a favourite added, an option added
        the way the option panes add one. */
    static void change (RecordingStore& store)
    {
        if (isFavourites())
        {
            store.AddToFavourites ("Lead 1", "Drums");
            return;
        }

        // An option change has to be announced before userStyles is edited. This must succeed
        // here, and it returns false when the unread file cannot be set aside.
        ASSERT_TRUE (store.prepareUserOptionsChange (GetParam().fileName));
        store.userStyles << "|Mine";
    }

    // The unread file is set aside in its own folder, under its own name with ".unread" appended.
    static juce::File keptAside() { return target().getSiblingFile (target().getFileName() + ".unread"); }
};

TEST_P (UnreadFiles, AreNeverOverwrittenAndAChangeKeepsThemBesideTheNewListAndSaysSo)
{
    writeText (target(), original());
    const auto before = bytesOf (target());

    {
        RecordingStore store;
        scan (store);
        // GTEST_SKIP inside scan only leaves scan, so the test checks for the skip and returns
        // itself.
        if (IsSkipped())
            return;
        EXPECT_TRUE (store.favouritePresets.isEmpty() && store.userStyles.isEmpty()) << "the file is not read";
    }

    // The first store changed nothing, so its shut-down must leave the refused file exactly as it
    // was.
    EXPECT_EQ (bytesOf (target()), before) << "a shut-down with the list unchanged wrote over it: "
                                           << target().getSize() << " bytes left of " << before.getSize();
    // With no change made, nothing is set aside either.
    EXPECT_FALSE (keptAside().exists());

    {
        RecordingStore store;
        scan (store);
        listen (store);
        reported.clear(); // what the start said is another test's
        // The first change is what moves the unread file aside, before the new list is written.
        change (store);

        EXPECT_EQ (bytesOf (keptAside()), before) << "the unread file is kept beside the new one";
        ASSERT_EQ (reported.size(), 1);
        EXPECT_TRUE (reported[0].contains ("\"" + target().getFullPathName() + "\"")
                     && reported[0].contains ("\"" + keptAside().getFullPathName() + "\""))
            << reported[0];
    }

    // After shut-down the file holds only the new list. The old contents are not merged into it.
    EXPECT_EQ (target().loadFileAsString(), isFavourites() ? "Lead 1|Drums;" : "|Mine");
    EXPECT_EQ (bytesOf (keptAside()), before);
    EXPECT_EQ (reported.size(), 1) << "said once";
}

INSTANTIATE_TEST_SUITE_P (Favourites, UnreadFiles,
                          ::testing::Values (UnreadCase { "Favorites", true }, UnreadCase { "Favorites", false },
                                             UnreadCase { "presetStyles", true }, UnreadCase { "presetStyles", false }),
                          [] (const auto& testInfo) {
                              // Builds names such as FavoritesTooLarge or presetStylesUnreadable,
                              // which hold only characters that gtest accepts in a test name.
                              return juce::String (testInfo.param.fileName).toStdString()
                                   + (testInfo.param.tooLarge ? "TooLarge" : "Unreadable");
                          });

TEST_F (Favourites, AnUnreadFileThatCannotBeKeptAsideRefusesTheChangeAndSaysSo)
{
    // Both files are over their bounds, so the start reads neither of them and later changes must
    // first set them aside.
    const auto text = "Pad|;" + juce::String::repeatedString (" ", (int) KRPresetHandler::maxFavouritesFileBytes);
    writeText (favouritesFile(), text);
    writeText (optionFile ("presetStyles"), "|Glassy" + juce::String::repeatedString (" ", (int) KRPresetHandler::maxOptionFileBytes));
    const auto favouritesBefore = bytesOf (favouritesFile());
    const auto optionsBefore = bytesOf (optionFile ("presetStyles"));

    {
        RecordingStore store;
        store.initializePresetsInfo();
        listen (store);
        reported.clear();

        {
            // With both parent folders made unchangeable, the unread files cannot be set aside,
            // and both changes must be refused.
            testsupport::ScopedUndeletable stuckFavourites (favouritesFile().getParentDirectory());
            testsupport::ScopedUndeletable stuckOptions (optionFile ("presetStyles").getParentDirectory());
            if (! stuckFavourites.active || ! stuckOptions.active)
                GTEST_SKIP() << "the file system cannot make a folder unchangeable";

            store.AddToFavourites ("Lead 1", "Drums");
            EXPECT_FALSE (store.prepareUserOptionsChange ("presetStyles"));
        }

        // The refused add is undone, and since the file's content was never read, the list is
        // empty.
        EXPECT_TRUE (store.favouritePresets.isEmpty()) << "the list shows what the disk holds";
        ASSERT_EQ (reported.size(), 2);
        EXPECT_TRUE (reported[0].startsWith ("Favourites: The favourites could not be saved") && reported[0].contains (favouritesFile().getFullPathName()))
            << reported[0];
        EXPECT_TRUE (reported[1].contains (optionFile ("presetStyles").getFullPathName())) << reported[1];
    }

    EXPECT_EQ (bytesOf (favouritesFile()), favouritesBefore);
    EXPECT_EQ (bytesOf (optionFile ("presetStyles")), optionsBefore);
}

// Without initializePresetsInfo the store has not seen the files, and neither the add nor the
// shut-down may replace them.
TEST_F (Favourites, AStoreThatNeverScannedOverwritesNothing)
{
    writeText (favouritesFile(), "Pad|;");
    writeText (optionFile ("presetStyles"), "|Mine");

    {
        RecordingStore store;
        store.AddToFavourites ("Lead 1", "Drums");
    }

    EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;");
    EXPECT_EQ (optionFile ("presetStyles").loadFileAsString(), "|Mine");
}

// A user favourite is matched by name and bank, so the second Lead 1 in Drums is not added again.
// Factory Pad is appended every time.
TEST_F (Favourites, UserPresetsAreAddedOnceFactoryPresetsEveryTime)
{
    RecordingStore store;
    store.initializePresetsInfo();

    store.AddToFavourites ("Lead 1", "Drums");
    store.AddToFavourites ("Lead 1", "Drums");
    store.AddToFavourites ("Pad", "");
    store.AddToFavourites ("Pad", "");

    EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Lead 1", "Pad", "Pad"));
    EXPECT_EQ (store.favouritePresets.size(), 3);
    EXPECT_EQ (favouritesFile().loadFileAsString(), "Lead 1|Drums;Pad|;Pad|;");
    // Membership needs both the name and the bank to match: Pad from a bank, or Lead 1 without its
    // bank, is not a favourite.
    EXPECT_TRUE (store.isInFavouritesList ("Pad", ""));
    EXPECT_FALSE (store.isInFavouritesList ("Pad", "Drums"));
    EXPECT_FALSE (store.isInFavouritesList ("Lead 1", ""));
}

TEST_F (Favourites, EveryAddOrRemoveRaisesTheSignalAndNothingElseDoes)
{
    RecordingStore store;
    store.initializePresetsInfo();
    const auto start = counter (store);

    store.AddToFavourites ("Pad", "");
    store.AddToFavourites ("Lead 1", "Drums");
    store.AddToFavourites ("Lead 1", "Drums");      // duplicate
    store.RevomeFromFavourites ("Nothing", "Here"); // no such favourite
    store.RevomeFromFavourites ("Pad", "");
    // Five calls give five raises, including the duplicate and the removal of a favourite that is
    // not there.
    EXPECT_EQ (counter (store), start + 5);

    // Selecting, stepping and removeFavUserPreset leave the counter alone, although
    // removeFavUserPreset does take Lead 1 off the list.
    store.selectPreset (0.0f, {}, {});
    store.stepThroughPresets (+1);
    store.removeFavUserPreset (store.getPresetFromUserPresets ("Lead 1", "Drums"));
    EXPECT_EQ (counter (store), start + 5);
    EXPECT_TRUE (store.favouritePresets.isEmpty());
}

TEST_F (Favourites, FactoryRemovalKeepsBothListsInStepBehindAUserFavouriteOfTheSameName)
{
    // A user Pad in Drums makes two presets share the name Pad.
    writePreset (userPresets().getChildFile ("Drums/Pad.Velmora"));
    RecordingStore store;
    store.initializePresetsInfo();

    store.AddToFavourites ("Pad", "Drums");
    store.AddToFavourites ("Lead 1", "Drums");
    store.AddToFavourites ("Pad", "");
    // Removing factory Pad must take the factory record from both lists, not the earlier user Pad.
    // Index 0 still holding the Drums record shows which one went.
    store.RevomeFromFavourites ("Pad", "");

    ASSERT_EQ (store.favouritePresets.size(), 2);
    EXPECT_EQ (store.favouritePresets[0].bank, "Drums");
    EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad", "Lead 1"));
}

TEST_F (Favourites, TextThatWouldCorruptTheFileIsNeverAdded)
{
    // Listed, as every preset on disk is, but the file cannot hold its name.
    writePreset (userPresets().getChildFile ("Drums/Kick;2.Velmora"));

    RecordingStore store;
    store.initializePresetsInfo();
    listen (store);

    // These hold a separator but name no preset on disk, so they are dropped without a report.
    store.AddToFavourites ("Pad;Lead 1", "");
    store.AddToFavourites ("A|B", "");
    store.AddToFavourites ("Lead 1", "Drums;Pad");
    EXPECT_TRUE (reported.isEmpty()) << "no such presets: nothing to tell";

    // Kick;2 exists in Drums, but its ";" would end a record in the file, so it is refused with a
    // report.
    store.AddToFavourites ("Kick;2", "Drums");
    ASSERT_EQ (reported.size(), 1);
    EXPECT_TRUE (reported[0].startsWith ("Favourites: \"Kick;2\" cannot be kept as a favourite")) << reported[0];

    EXPECT_TRUE (store.favouritePresets.isEmpty());
    // Nothing was added, so the favourites file is never written.
    EXPECT_FALSE (favouritesFile().exists());
}
}
}
