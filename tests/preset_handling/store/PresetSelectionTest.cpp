#include "PresetStoreFixture.h"

namespace storetest
{
namespace
{
/** F = 3 (Bass, Lead, Pad), U = 2 (Solo in User, Beat in Drums). */
class PresetSelection : public ::testing::Test
{
protected:
    PresetSelection()
    {
        for (const auto* name : { "Bass", "Lead", "Pad" })
            store.addFactory (name);

        store.addUser ("Solo", "User");
        store.addUser ("Beat", "Drums");
    }

    juce::String lastLoaded() const { return store.loadedFiles[store.loadedFiles.size() - 1]; }

    RecordingStore store;
};

TEST_F (PresetSelection, IndexOfANameAndBankFollowsTheGlobalNumbering)
{
    const struct
    {
        const char* name;
        const char* bank;
        int index;
    } cases[] = {
        { "Lead", "", 1 },
        { "Beat", "Drums", 4 },
        { "Solo", "User", 3 },
        { "Beat", "User", 5 }, // missing user preset: F+U
        { "Keys", "", -1 },    // missing factory preset
        { "Solo", "", -1 },    // a user preset is never found without its bank
        { "lead", "", -1 },    // case-sensitive
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + "/" + c.bank);
        EXPECT_EQ (store.getPresetIndex (c.name, c.bank), c.index);
    }
}

TEST_F (PresetSelection, NameAndBankFollowTheCurrentIndex)
{
    const struct
    {
        int index;
        const char* name;
        const char* bank;
    } cases[] = {
        { 0, "Bass", "" },
        { 2, "Pad", "" },
        { 3, "Solo", "User" },
        { 4, "Beat", "Drums" },
        { -1, "Beat", "Drums" }, // -1 reads as the last user preset
        { 5, "", "" },
        { -2, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        store.currentPresetIndex = c.index;
        EXPECT_EQ (store.getPresetName(), c.name);
        EXPECT_EQ (store.getPresetBank(), c.bank);
    }
}

TEST_F (PresetSelection, WithNoUserPresetsIndexMinusOneNamesNothing)
{
    RecordingStore factoryOnly;
    factoryOnly.addFactory ("Bass");
    factoryOnly.currentPresetIndex = -1;

    EXPECT_TRUE (factoryOnly.getPresetName().isEmpty());
    EXPECT_TRUE (factoryOnly.getPresetBank().isEmpty());
}

TEST_F (PresetSelection, RecordLookupsReturnCopiesOrANewRecord)
{
    EXPECT_EQ (store.getPresetFromAllPresets ("Beat", "Drums").filePath, "/user/Drums/Beat.Velmora");
    EXPECT_EQ (store.getPresetFromAllPresets ("Pad", "").filePath, "/factory/Pad.Velmora");
    EXPECT_EQ (store.getIndexFromUserPresets ("Beat", "Drums"), 1);
    EXPECT_EQ (store.getIndexFromUserPresets ("Beat", "User"), -1);

    const auto missing = store.getPresetFromAllPresets ("Solo", "");
    EXPECT_TRUE (missing.name.isEmpty() && missing.filePath.isEmpty() && missing.bank.isEmpty());
    EXPECT_EQ (missing.category, "Factory");

    preset sameNameOtherFile;
    sameNameOtherFile.name = "Beat";
    sameNameOtherFile.filePath = "/elsewhere/Beat.Velmora";
    EXPECT_EQ (KRPresetHandler::getPresetIndexIfPreset (store.userPresets[1], store.userPresets), 1);
    EXPECT_EQ (KRPresetHandler::getPresetIndexIfPreset (sameNameOtherFile, store.userPresets), -1);
}

TEST_F (PresetSelection, SelectingByIndexOrByNameLoadsTheChosenFile)
{
    store.selectPreset (2.0f, {}, {});
    EXPECT_EQ (store.currentPresetIndex, 2);
    EXPECT_EQ (lastLoaded(), "/factory/Pad.Velmora");
    EXPECT_EQ (store.selectedPresetFile, "/factory/Pad.Velmora");

    store.selectPreset (7.0f, "Lead", {});
    EXPECT_EQ (store.currentPresetIndex, 1);
    EXPECT_EQ (lastLoaded(), "/factory/Lead.Velmora");

    store.selectPreset (-1.0f, "Beat", "Drums");
    EXPECT_EQ (store.currentPresetIndex, 4);
    EXPECT_EQ (store.selectedPresetInfo.name, "Beat");
    EXPECT_EQ (store.selectedPresetInfo.bank, "Drums");

    store.selectPreset (3.9f, {}, {});
    EXPECT_EQ (store.currentPresetIndex, 3);
}

TEST_F (PresetSelection, SelectingAMissingPresetStillLoadsWithAnEmptyPath)
{
    store.selectPreset (0.0f, "Keys", "Drums");

    EXPECT_EQ (store.currentPresetIndex, 5);
    EXPECT_TRUE (store.selectedPresetInfo.name.isEmpty() && store.selectedPresetInfo.bank.isEmpty());
    EXPECT_EQ (store.loadedFiles, juce::StringArray (""));

    for (const float absurd : { std::numeric_limits<float>::quiet_NaN(), 1.0e20f, -1.0e20f })
    {
        store.selectPreset (absurd, {}, {});
        EXPECT_EQ (store.currentPresetIndex, -1);
        EXPECT_TRUE (lastLoaded().isEmpty());
    }
}

TEST_F (PresetSelection, ADuplicatedFactoryNameSelectsItsFirstFile)
{
    RecordingStore twins;
    twins.addFactory ("Pad", "/one/Pad.Velmora");
    twins.addFactory ("Pad", "/two/Pad.Velmora");

    twins.selectPreset (1.0f, {}, {});
    EXPECT_EQ (twins.currentPresetIndex, 0);
    EXPECT_EQ (twins.selectedPresetFile, "/one/Pad.Velmora");

    twins.stepThroughPresets (+1);
    EXPECT_EQ (twins.currentPresetIndex, 0);
    EXPECT_EQ (twins.selectedPresetFile, "/one/Pad.Velmora");
}

TEST_F (PresetSelection, SteppingStopsAtBothEndsAndReloadsTheEndPreset)
{
    const struct
    {
        int from;
        int step;
        int to;
        const char* file;
    } cases[] = {
        { 0, +1, 1, "/factory/Lead.Velmora" },
        { 2, +1, 3, "/user/User/Solo.Velmora" },
        { 4, +1, 4, "/user/Drums/Beat.Velmora" },
        { 0, -1, 0, "/factory/Bass.Velmora" },
        { 4, -1, 3, "/user/User/Solo.Velmora" },
        { -1, +1, 0, "/factory/Bass.Velmora" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.step));
        store.currentPresetIndex = c.from;
        store.stepThroughPresets (c.step);
        EXPECT_EQ (store.currentPresetIndex, c.to);
        EXPECT_EQ (lastLoaded(), c.file);
    }
}

TEST_F (PresetSelection, SteppingWithNoPresetsLoadsAnEmptyPath)
{
    RecordingStore empty;

    for (const int step : { +1, -1 })
    {
        empty.currentPresetIndex = 0;
        empty.stepThroughPresets (step);
        EXPECT_EQ (empty.currentPresetIndex, -1);
    }

    EXPECT_EQ (empty.loadedFiles, juce::StringArray ("", ""));
}

TEST_F (PresetSelection, FavouritesOnlySteppingWalksTheFavouritesWithoutWrapping)
{
    store.favouritesOnly = true;
    store.AddToFavourites ("Bass", "");      // P
    store.AddToFavourites ("Beat", "Drums"); // Q, another bank than its neighbours
    store.AddToFavourites ("Pad", "");       // R

    const struct
    {
        int from;
        int step;
        int to;
    } cases[] = {
        { 4, +1, 2 }, // Q -> R
        { 4, -1, 0 }, // Q -> P
        { 2, +1, 2 }, // R: last favourite, reloaded
        { 0, -1, 0 }, // P: first favourite, reloaded
        { 1, +1, 0 }, // Lead is no favourite: first favourite
        { 1, -1, 0 },
        { 0, +1, 4 }, // P -> Q, found in Q's own bank
        { 2, -1, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.step));
        store.currentPresetIndex = c.from;
        const int loadsBefore = store.loadedFiles.size();
        store.stepThroughPresets (c.step);
        EXPECT_EQ (store.currentPresetIndex, c.to);
        EXPECT_EQ (store.loadedFiles.size(), loadsBefore + 1);
    }
}

TEST_F (PresetSelection, FavouritesOnlySteppingWithoutFavouritesReloadsTheCurrentPreset)
{
    store.favouritesOnly = true;
    store.currentPresetIndex = 3;
    store.stepThroughPresets (+1);

    EXPECT_EQ (store.currentPresetIndex, 3);
    EXPECT_EQ (store.loadedFiles, juce::StringArray ("/user/User/Solo.Velmora"));
}

TEST_F (PresetSelection, DeletingAUserPresetRemovesItFromEveryListButKeepsTheIndex)
{
    store.AddToFavourites ("Beat", "Drums");
    store.AddToFavourites ("Pad", "");
    store.currentPresetIndex = 4;
    const auto changes = store.favouritesChangedValue.getValue();

    store.updatePresetsDataAfterDelete (store.getPresetFromUserPresets ("Beat", "Drums"));

    EXPECT_EQ (store.allPresets.size(), 4);
    EXPECT_EQ (store.userPresetNames, juce::StringArray ("Solo"));
    EXPECT_EQ (store.userPresets.size(), 1);
    EXPECT_TRUE (store.bankMap["Drums"].isEmpty());
    EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad"));
    EXPECT_EQ (store.favouritePresets.size(), 1);
    EXPECT_EQ (store.currentPresetIndex, 4);
    EXPECT_EQ (store.favouritesChangedValue.getValue(), changes);
    EXPECT_TRUE (store.bankNames.contains ("Drums"));

    preset unknown;
    unknown.name = "Ghost";
    unknown.bank = "Drums";
    store.updatePresetsDataAfterDelete (unknown);
    EXPECT_EQ (store.allPresets.size(), 4);
}

TEST_F (PresetSelection, ARestoredPresetIsFoundByNameWhereverTheLibraryNowNumbersItAndIsSelectedUnloaded)
{
    // Now: Bass, Lead, Pad | Solo (User) 3, Beat (Drums) 4, Real (User) 5, Pad (Drums) 6, Real (Live) 7.
    store.addUser ("Real", "User");
    store.addUser ("Pad", "Drums");
    store.addUser ("Real", "Live");

    const struct
    {
        const char* what;
        int savedIndex;
        const char* savedName;
        int index;
        const char* bank;
    } cases[] = {
        { "the index still names it", 7, "Real", 7, "Live" },
        { "moved: the nearest of its name", 4, "Real", 5, "User" },
        { "moved past the end", 99, "Beat", 4, "Drums" },
        { "a user preset, not the factory one of its name", 5, "Pad", 6, "Drums" },
        { "a factory preset, not the user one of its name", 1, "Pad", 2, "" },
        { "a name no preset has: by index", 3, "Gone", 3, "User" },
        { "no name: by index", 1, "", 1, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store.restoreCurrentPreset (c.savedIndex, c.savedName);

        EXPECT_EQ (store.currentPresetIndex, c.index);
        EXPECT_EQ (store.getPresetBank(), c.bank);
        EXPECT_EQ (store.selectedPresetInfo.name, store.getPresetName());
        EXPECT_EQ (store.selectedPresetInfo.bank, c.bank);
        EXPECT_EQ (store.selectedPresetFile, store.getPresetFromAllPresets (store.getPresetName(), c.bank).filePath);
    }

    EXPECT_TRUE (store.loadedFiles.isEmpty()) << "the restored state holds the sound";
}
}
}
