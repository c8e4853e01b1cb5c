#include "PresetStoreFixture.h"

#include <limits>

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
        { -1, "", "" }, // no preset named; never the last user preset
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

TEST_F (PresetSelection, SelectingAMissingPresetNamesNoneAndLoadsAnEmptyPath)
{
    // A program change past the end of the library, a name in a bank that
    // does not hold it, a factory name that is gone, and indices no int holds.
    const struct
    {
        const char* what;
        float index;
        const char* name;
        const char* bank;
    } cases[] = {
        { "program change past the end", 5.0f, "", "" },
        { "far past the end", 127.0f, "", "" },
        { "a user preset not in that bank", 0.0f, "Keys", "Drums" },
        { "a factory preset that is gone", 0.0f, "Keys", "" },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), "", "" },
        { "too large", 1.0e20f, "", "" },
        { "too small", -1.0e20f, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store.selectPreset (1.0f, {}, {});
        ASSERT_EQ (store.getPresetName(), "Lead");

        store.selectPreset (c.index, c.name, c.bank);

        EXPECT_EQ (store.currentPresetIndex, -1);
        EXPECT_EQ (store.getPresetName(), "");
        EXPECT_EQ (store.getPresetBank(), "");
        EXPECT_FALSE (store.currentPresetIsSavedUserPreset());
        EXPECT_TRUE (store.selectedPresetInfo.name.isEmpty() && store.selectedPresetInfo.bank.isEmpty());
        EXPECT_TRUE (store.selectedPresetFile.isEmpty());
        EXPECT_TRUE (lastLoaded().isEmpty()) << "nothing to load: the sound stays";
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

TEST_F (PresetSelection, FavouritesOnlySteppingPassesOverFavouritesThatLeadNowhere)
{
    // Favourites, in order: Bass; Gone (a factory preset no longer there);
    // Beat in Drums; Ghost in Drums (a user preset no longer there); Pad in
    // Drums and the factory Pad (one name, two presets); the factory Pad
    // again (added twice); Solo in User.
    store.addUser ("Pad", "Drums"); // index 5
    store.favouritesOnly = true;

    for (const auto& [name, bank] : { std::pair ("Bass", ""), { "Gone", "" }, { "Beat", "Drums" }, { "Ghost", "Drums" }, { "Pad", "Drums" }, { "Pad", "" }, { "Pad", "" }, { "Solo", "User" } })
        store.AddToFavourites (name, bank);

    ASSERT_EQ (store.favouritePresetNames.size(), 8);

    const struct
    {
        int from;
        int step;
        int to;
    } cases[] = {
        { 0, +1, 4 },  // Bass -> Beat, past Gone
        { 4, +1, 5 },  // Beat -> Pad in Drums, past Ghost
        { 5, +1, 2 },  // Pad in Drums -> the factory Pad, though they share a name
        { 2, +1, 3 },  // the factory Pad: past its second entry, which is itself, to Solo
        { 3, +1, 3 },  // Solo: the last favourite, reloaded
        { 2, -1, 5 },  // and back
        { 5, -1, 4 },  //
        { 4, -1, 0 },  // past Gone to Bass
        { 1, +1, 0 },  // Lead is no favourite: the first favourite there is
        { 1, -1, 0 },  //
        { -1, +1, 0 }, // no preset named: likewise
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " by " + juce::String (c.step));
        store.currentPresetIndex = c.from;
        store.stepThroughPresets (c.step);
        EXPECT_EQ (store.currentPresetIndex, c.to);
        EXPECT_EQ (lastLoaded(), store.allPresets[c.to].filePath);
    }
}

TEST_F (PresetSelection, FavouritesOnlySteppingWithOnlyGoneFavouritesAndNoPresetLoadsNothing)
{
    store.favouritesOnly = true;
    store.AddToFavourites ("Gone", "");
    store.AddToFavourites ("Ghost", "Drums");
    store.clearCurrentPreset();

    store.stepThroughPresets (+1);
    store.stepThroughPresets (-1);

    EXPECT_EQ (store.currentPresetIndex, -1);
    EXPECT_TRUE (store.loadedFiles.isEmpty());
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

TEST_F (PresetSelection, ARestoredPresetIsFoundByNameAndBankWhereverTheLibraryNowNumbersItOrNoneIsNamed)
{
    // Now: Bass, Lead, Pad | Solo (User) 3, Beat (Drums) 4, Real (User) 5, Pad (Drums) 6, Real (Live) 7.
    store.addUser ("Real", "User");
    store.addUser ("Pad", "Drums");
    store.addUser ("Real", "Live");

    const char* const noBank = nullptr; // a state written before the bank was recorded

    const struct
    {
        const char* what;
        int savedIndex;
        const char* savedName;
        const char* savedBank;
        int index; // -1: no preset named
    } cases[] = {
        { "by name and bank", 7, "Real", "Live", 7 },
        { "by name and bank, moved", 2, "Real", "User", 5 },
        { "a factory preset, not the user one of its name", 6, "Pad", "", 2 },
        { "gone from its bank, though another bank has its name", 5, "Real", "Drums", -1 },
        { "a name no preset has", 3, "Gone", "User", -1 },
        { "no name", 1, "", "", -1 },
        { "saved naming none", -1, "Solo", "User", -1 },
        // Without the bank, the name alone decides: the one preset carrying
        // it, or, where several do, none (the one saved may have gone).
        { "without a bank: the one preset of its name, wherever it is now", 99, "Beat", noBank, 4 },
        { "without a bank: two banks carry the name, though the index names one", 7, "Real", noBank, -1 },
        { "without a bank: two banks carry the name, the index names neither", 4, "Real", noBank, -1 },
        { "without a bank: a user and a factory preset carry the name", 5, "Pad", noBank, -1 },
        { "without a bank: a factory and a user preset carry the name", 2, "Pad", noBank, -1 },
        { "without a bank: a name no preset has, never the index", 3, "Gone", noBank, -1 },
        { "without a bank: no name, never the index", 1, "", noBank, -1 },
        { "without a bank: saved naming none", -1, "Beat", noBank, -1 },
        // Damaged or hostile states: nothing but an exact match names a preset.
        { "an index no library reaches", std::numeric_limits<int>::max(), "Beat", noBank, 4 },
        { "the most negative index", std::numeric_limits<int>::min(), "Beat", "Drums", -1 },
        { "a bank that would leave the presets folder", 4, "Beat", "../Drums", -1 },
        { "a name with a path in it", 4, "Drums/Beat", "Drums", -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store.selectPreset (0.0f, {}, {});

        juce::ValueTree info ("PresetInfo");
        info.setProperty ("presetIndex", c.savedIndex, nullptr);
        info.setProperty ("presetName", c.savedName, nullptr);
        if (c.savedBank != nullptr)
            info.setProperty ("presetBank", c.savedBank, nullptr);

        store.restoreCurrentPreset (info);

        EXPECT_EQ (store.currentPresetIndex, c.index);
        const auto expected = store.allPresets[c.index];
        EXPECT_EQ (store.getPresetName(), expected.name);
        EXPECT_EQ (store.getPresetBank(), expected.bank);
        EXPECT_EQ (store.selectedPresetInfo.name, expected.name);
        EXPECT_EQ (store.selectedPresetInfo.bank, expected.bank);
        EXPECT_EQ (store.selectedPresetFile, expected.filePath);
    }

    EXPECT_EQ (store.loadedFiles.size(), juce::numElementsInArray (cases)) << "only the selections above: the restored state holds the sound";
}

TEST_F (PresetSelection, AStateNamingAGonePresetStepsOnFromBetweenThePresetsItStoodBetween)
{
    // Bass 0, Lead 1, Pad 2 | Solo (User) 3, Beat (Drums) 4. The state names
    // "Gone", which this start does not list, and the presets it stood
    // between when the state was written; this start lists them apart (a
    // scan lists a preset saved in the last session where its folder does).
    const char* const none = nullptr;

    const struct
    {
        const char* what;
        const char* next; // name of the preset after it, in its bank below
        const char* nextBank;
        const char* previous; // and before it
        const char* previousBank;
        int step;
        int reached;
    } cases[] = {
        { "on to the one after it", "Beat", "Drums", "Lead", "", +1, 4 },
        { "back to the one before it, though it is listed elsewhere", "Beat", "Drums", "Lead", "", -1, 1 },
        { "back, the one before it gone: before the one after it", "Beat", "Drums", "Lost", "User", -1, 3 },
        { "on, the one after it gone: after the one before it", "Lost", "User", "Lead", "", +1, 2 },
        { "neither there: from the start", "Lost", "User", none, none, +1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store.selectPreset (0.0f, {}, {});

        juce::ValueTree info ("PresetInfo");
        info.setProperty ("presetIndex", -1, nullptr);
        info.setProperty ("presetName", "Gone", nullptr);
        info.setProperty ("presetBank", "User", nullptr);
        info.setProperty ("nextPresetName", c.next, nullptr);
        info.setProperty ("nextPresetBank", c.nextBank, nullptr);
        if (c.previous != nullptr)
        {
            info.setProperty ("previousPresetName", c.previous, nullptr);
            info.setProperty ("previousPresetBank", c.previousBank, nullptr);
        }

        store.restoreCurrentPreset (info);
        ASSERT_FALSE (store.hasCurrentPreset());
        store.stepThroughPresets (c.step);

        EXPECT_EQ (store.currentPresetIndex, c.reached);
    }
}

TEST_F (PresetSelection, TheStateRecordsTheCurrentPresetAndNoneAsMinusOneWithoutAName)
{
    const struct
    {
        int index;
        int savedIndex;
        const char* name;
        const char* bank;
    } cases[] = {
        { 1, 1, "Lead", "" },
        { 4, 4, "Beat", "Drums" },
        { -1, -1, "", "" },
        { 5, -1, "", "" }, // an index past the end names none too
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        store.currentPresetIndex = c.index;
        juce::ValueTree info ("PresetInfo");
        store.describeCurrentPreset (info);

        EXPECT_EQ ((int) info["presetIndex"], c.savedIndex);
        EXPECT_EQ (info["presetName"].toString(), c.name);
        EXPECT_EQ (info["presetBank"].toString(), c.bank);
    }
}
}
}
