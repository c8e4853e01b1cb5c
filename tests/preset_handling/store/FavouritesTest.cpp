#include "PresetStoreFixture.h"

#include "platform/LinuxFolders.h"
#include "support/ScopedFileSizeLimit.h"

namespace storetest
{
namespace
{
class Favourites : public StoreFolders
{
protected:
    void SetUp() override
    {
        StoreFolders::SetUp();
        writePreset (resources().getChildFile ("Presets/Factory/Pad.Velmora"));
        writePreset (userPresets().getChildFile ("Drums/Lead 1.Velmora"));
    }

    static juce::File favouritesFile() { return applicationFolder().getChildFile ("Presets/Favorites"); }
    static juce::File optionFile (const char* name) { return applicationFolder().getChildFile ("Presets/UserStyles").getChildFile (name); }

    static juce::MemoryBlock bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return block;
    }

    static juce::int64 counter (const RecordingStore& s) { return s.favouritesChangedValue.getValue(); }

    void listen (RecordingStore& store)
    {
        store.setProblemReporter ([this] (const juce::String& title, const juce::String& message) {
            reported.add (title + ": " + message);
        });
    }

    juce::StringArray reported;
};

TEST_F (Favourites, AreWrittenByteForByteWhenTheyChangeAndAtShutDown)
{
    {
        RecordingStore store;
        store.initializePresetsInfo();
        EXPECT_FALSE (favouritesFile().exists());

        store.AddToFavourites ("Pad", "");
        store.AddToFavourites ("Lead 1", "Drums");
        EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;Lead 1|Drums;");

        store.RevomeFromFavourites ("Pad", "");
        EXPECT_EQ (favouritesFile().loadFileAsString(), "Lead 1|Drums;");
        store.AddToFavourites ("Pad", "");
    }

    EXPECT_EQ (bytesOf (favouritesFile()), juce::MemoryBlock ("Lead 1|Drums;Pad|;", 18));
}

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
    const juce::String genres = "|Funk Soul|Grime 2\n";
    writeText (optionFile ("presetStylesGenres"), genres);

    {
        RecordingStore store;
        store.initializePresetsInfo();
        EXPECT_EQ (store.userGenres, genres);
        store.userStyles << "|Glassy";
    }

    EXPECT_EQ (optionFile ("presetStylesGenres").loadFileAsString(), genres);
    EXPECT_EQ (optionFile ("presetStyles").loadFileAsString(), "|Glassy");

    const auto outside = applicationFolder().getChildFile ("Presets/evil");
    for (const auto* hostile : { "../evil", "../../evil", "/tmp/evil", "Favorites", "" })
    {
        SCOPED_TRACE (hostile);
        EXPECT_TRUE (KRPresetHandler::writeToUserOutputFile (hostile, "x").failed());
    }
    EXPECT_FALSE (outside.exists());

    juce::StringArray written;
    for (const auto& f : applicationFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
        written.add (f.getRelativePathFrom (applicationFolder()));
    written.sort (false);

    EXPECT_EQ (written, juce::StringArray ("Presets", "Presets/Favorites", "Presets/UserStyles",
                                           "Presets/UserStyles/presetStyles",
                                           "Presets/UserStyles/presetStylesCharacteristics",
                                           "Presets/UserStyles/presetStylesGenres"));
}

TEST_F (Favourites, AreKeptAcrossAStartWithoutTheResourcesFolder)
{
    const juce::String text = "Pad|;Ghost|Old Bank;Lead 1|Drums;|;Odd|b|c;";
    writeText (favouritesFile(), text);
    ASSERT_TRUE (resources().deleteRecursively());

    {
        RecordingStore store;
        store.initializePresetsInfo();
        EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad", "Ghost", "Lead 1", "", "Odd"));
        EXPECT_TRUE (store.isInFavouritesList ("Ghost", "Old Bank"));
    }

    EXPECT_EQ (favouritesFile().loadFileAsString(), text);

    // A kept favourite can still be removed by the pair it is listed under.
    {
        RecordingStore store;
        store.initializePresetsInfo();
        store.RevomeFromFavourites ("Ghost", "Old Bank");
        store.RevomeFromFavourites ("Pad", "");
    }

    EXPECT_EQ (favouritesFile().loadFileAsString(), "Lead 1|Drums;|;Odd|b|c;");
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
        testsupport::ScopedFileSizeLimit nearlyFull (8);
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

    ASSERT_EQ (reported.size(), 2);
    for (const auto& r : reported)
        EXPECT_TRUE (r.startsWith ("Favourites: The favourites could not be saved") && r.contains ("the disk is full")) << r;

    // With room again, the next change is written.
    store.RevomeFromFavourites ("Lead 1", "Drums");
    EXPECT_EQ (favouritesFile().loadFileAsString(), "Pad|;");
}

TEST_F (Favourites, FilesOverTheirBoundAreNotReadAndThePlayerIsToldOnceTheresSomeoneToTell)
{
    const auto oversized = [] (juce::int64 bytes, const juce::String& start) {
        return start + juce::String::repeatedString ("x", (int) bytes);
    };

    writeText (favouritesFile(), oversized (KRPresetHandler::maxFavouritesFileBytes, "Pad|;"));
    writeText (optionFile ("presetStyles"), oversized (KRPresetHandler::maxOptionFileBytes, "|Glassy"));
    writeText (optionFile ("presetStylesGenres"), "|Funk Soul");

    RecordingStore store;
    store.initializePresetsInfo();

    EXPECT_TRUE (store.favouritePresets.isEmpty());
    EXPECT_TRUE (store.userStyles.isEmpty());
    EXPECT_EQ (store.userGenres, "|Funk Soul") << "the rest is read";
    EXPECT_EQ (store.factoryPresetNames, juce::StringArray ("Pad"));

    listen (store);
    ASSERT_EQ (reported.size(), 2);
    EXPECT_TRUE (reported[0].startsWith ("Favourites: The favourites file \"" + favouritesFile().getFullPathName() + "\" is larger than "))
        << reported[0];
    EXPECT_TRUE (reported[1].contains (optionFile ("presetStyles").getFullPathName())) << reported[1];
}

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
    EXPECT_EQ (counter (store), start + 5);

    store.selectPreset (0.0f, {}, {});
    store.stepThroughPresets (+1);
    store.removeFavUserPreset (store.getPresetFromUserPresets ("Lead 1", "Drums"));
    EXPECT_EQ (counter (store), start + 5);
    EXPECT_TRUE (store.favouritePresets.isEmpty());
}

TEST_F (Favourites, FactoryRemovalKeepsBothListsInStepBehindAUserFavouriteOfTheSameName)
{
    writePreset (userPresets().getChildFile ("Drums/Pad.Velmora"));
    RecordingStore store;
    store.initializePresetsInfo();

    store.AddToFavourites ("Pad", "Drums");
    store.AddToFavourites ("Lead 1", "Drums");
    store.AddToFavourites ("Pad", "");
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

    store.AddToFavourites ("Pad;Lead 1", "");
    store.AddToFavourites ("A|B", "");
    store.AddToFavourites ("Lead 1", "Drums;Pad");
    EXPECT_TRUE (reported.isEmpty()) << "no such presets: nothing to tell";

    store.AddToFavourites ("Kick;2", "Drums");
    ASSERT_EQ (reported.size(), 1);
    EXPECT_TRUE (reported[0].startsWith ("Favourites: \"Kick;2\" cannot be kept as a favourite")) << reported[0];

    EXPECT_TRUE (store.favouritePresets.isEmpty());
    EXPECT_FALSE (favouritesFile().exists());
}
}
}
