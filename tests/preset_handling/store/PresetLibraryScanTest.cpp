/*
 * Tests what initializePresetsInfo builds from the folders. Factory presets are found at any depth
 * under Presets/Factory, and user presets directly inside bank folders. Preset records are filled
 * from each file's Info element, and the favourites and option lists are read from the application
 * folder before the resources folder. Each test writes files through the StoreFolders fixture,
 * starts a fresh RecordingStore and checks its arrays and maps. Several tests cover odd file and
 * folder names, damaged XML, symbolic links, look-alike Unicode names, and temporary files left by
 * interrupted saves.
 */
#include "PresetStoreFixture.h"

#include <optional>
#include <string>

#include "platform/LinuxFolders.h"
#include "preset_handling/store/PresetVocabularies.h"
#include "support/ScopedUnreadable.h"
#include "support/ScratchFolders.h"

namespace storetest
{
namespace
{
using PresetLibraryScan = StoreFolders;

// Keeps the array's order, so comparing the result also checks the order.
juce::StringArray namesOf (const juce::Array<preset>& presets)
{
    juce::StringArray names;

    for (const auto& p : presets)
        names.add (p.name);

    return names;
}

// A default-constructed record holds the factory category, designer and description. Every other
// text field is empty.
TEST (PresetRecord, ANewRecordCarriesTheFactoryDefaults)
{
    const preset p;
    EXPECT_EQ (p.category, "Factory");
    EXPECT_EQ (p.designer, "Halvorn");
    EXPECT_EQ (p.description, "Classic music.");

    for (const auto* field : { &p.name, &p.types, &p.genres, &p.styles, &p.characteristics, &p.filePath, &p.bank })
        EXPECT_TRUE (field->isEmpty());
}

TEST_F (PresetLibraryScan, AFreshStoreIsEmptyWithItsSignalsAndFlagsSet)
{
    RecordingStore store;

    EXPECT_EQ (store.currentPresetIndex, 0);
    EXPECT_TRUE (store.allPresets.isEmpty() && store.bankNames.isEmpty() && store.typeMap.size() == 0);
    // presetChangedValue starts at -1 and favouritesChangedValue at 1, so signal counts are taken
    // relative to a value read first, not from zero.
    EXPECT_EQ (static_cast<int> (store.presetChangedValue.getValue()), -1);
    EXPECT_EQ (static_cast<int> (store.favouritesChangedValue.getValue()), 1);
    EXPECT_TRUE (store.pendingDefaultPresetActive);
    EXPECT_FALSE (store.favouritesOnly || store.presetModified || store.presetLoading);

    ASSERT_NE (store.searchHelper, nullptr);
    // The search helper is made with the store and points back at it.
    EXPECT_EQ (store.searchHelper->presetHandler, &store);
    EXPECT_EQ (store.presetMenuLookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colours::black);
    EXPECT_EQ (store.presetMenuLookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xff17181b));
}

TEST_F (PresetLibraryScan, WithNoPresetFilesOnlyTheVocabulariesAreFilled)
{
    RecordingStore store;
    store.initializePresetsInfo();

    EXPECT_TRUE (store.allPresets.isEmpty() && store.factoryPresets.isEmpty() && store.userPresets.isEmpty());
    EXPECT_TRUE (store.bankNames.isEmpty());
    EXPECT_TRUE (store.favouritePresets.isEmpty());
    // The default vocabularies are the constants from PresetVocabularies, set even when no preset
    // file exists.
    EXPECT_EQ (store.defaultGenres, kstrPresetStylesGenres);
    EXPECT_EQ (store.defaultCharacteristics, kstrPresetStylesCharacteristics);
    EXPECT_EQ (store.defaultStyles, kstrPresetStyles);
    // The user presets folder exists after the scan even though it holds no presets.
    EXPECT_TRUE (userPresets().isDirectory());

    // Twelve built-in types, each mapped to a one-item list holding its own name.
    ASSERT_EQ (store.typeMap.size(), 12);

    for (const auto* type : { "Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence",
                              "Electric Piano", "Organ", "Vocal", "Lead", "Keys", "Pad" })
        EXPECT_EQ (store.typeMap[type], juce::StringArray (type)) << type;
}

TEST (PresetTypeGroups, SubtypeTextIsTrimmedAsAWholeButItsPiecesAreKeptAsTheyAre)
{
    // The whole text is trimmed and split on "|", and the empty last piece is dropped, giving
    // three groups. In "Bass , Sub, Reese,," the group name is trimmed to "Bass". The rest after
    // the first comma is trimmed to "Sub, Reese,,", then split on commas untrimmed into "Sub", "
    // Reese", "" and "". "Keys," leaves only an empty rest, which gives no subtypes.
    const auto groups = presetvocabulary::parseTypeGroups (" Bass , Sub, Reese,,|Drums|Keys,|");

    ASSERT_EQ (groups.size(), 3);
    EXPECT_EQ (groups[0].first, "Bass");
    EXPECT_EQ (groups[0].second, juce::StringArray ("Sub", " Reese", "", ""));
    EXPECT_EQ (groups[1].first, "Drums");
    EXPECT_TRUE (groups[1].second.isEmpty());
    EXPECT_EQ (groups[2].first, "Keys");
    EXPECT_TRUE (groups[2].second.isEmpty());
}

// Files may sit at any depth, and the preset extension matches in any letter case. Blanks around a
// name are trimmed, only the last extension is stripped ("a.b"), and Readme.txt is skipped.
TEST_F (PresetLibraryScan, FactoryPresetsAreNumberedInCodePointOrderAtAnyDepth)
{
    const auto factory = resources().getChildFile ("Presets/Factory");
    writePreset (factory.getChildFile ("alpha.Velmora"));
    writePreset (factory.getChildFile ("Leads/Zeta.velmora"));
    writePreset (factory.getChildFile ("Pads/Deep/Pad 2.VELMORA"));
    writePreset (factory.getChildFile ("Pad.Velmora"));
    writePreset (factory.getChildFile ("Pads/Pad.Velmora"));
    writePreset (factory.getChildFile (" Warm Pad .Velmora"));
    writePreset (factory.getChildFile ("a.b.Velmora"));
    writeText (factory.getChildFile ("Readme.txt"), "not a preset");

    RecordingStore store;
    store.initializePresetsInfo();

    // Code point order puts capitals before lower case, so "Zeta" precedes "a.b" and "alpha".
    const juce::StringArray expected ("Pad", "Pad", "Pad 2", "Warm Pad", "Zeta", "a.b", "alpha");
    EXPECT_EQ (store.factoryPresetNames, expected);
    EXPECT_EQ (namesOf (store.allPresets), expected);
    EXPECT_EQ (store.factoryPresets.size(), expected.size());
    // The two records named Pad come from different folders and keep distinct paths.
    EXPECT_NE (store.allPresets[0].filePath, store.allPresets[1].filePath);

    for (const auto& p : store.allPresets)
        EXPECT_TRUE (p.bank.isEmpty());
}

TEST_F (PresetLibraryScan, FactoryScanDoesNotLoopOnASymbolicLinkCycle)
{
    const auto factory = resources().getChildFile ("Presets/Factory");
    writePreset (factory.getChildFile ("Inner/Bass.Velmora"));
    // Inner/Loop points back at Factory itself. The scan must end and list Bass only once.
    ASSERT_TRUE (factory.createSymbolicLink (factory.getChildFile ("Inner/Loop"), true));

    RecordingStore store;
    store.initializePresetsInfo();

    EXPECT_EQ (store.factoryPresetNames, juce::StringArray ("Bass"));
}

TEST_F (PresetLibraryScan, InfoElementIsReadByAttributeTable)
{
    struct Case
    {
        const char* what;
        juce::String info; // the element text, or a whole file when it does not start with "<"
        juce::String category, designer, description, genres;
    };

    // With an Info element, a missing Category or Description reads as empty, while a missing or
    // misspelt Designer keeps the default. With no Info element, or no XML at all, all three keep
    // the defaults.
    const Case cases[] = {
        { "all attributes", "<Info Category=\"Bass\" Styles=\"Dark|\" Characteristics=\"FM|\" Genres=\"Funk|Pop|\" "
                            "Types=\"Bass\" Designer=\"Ann\" Description=\"Low\"/>",
          "Bass", "Ann", "Low", "Funk|Pop|" },
        { "tag in capitals", "<INFO Category=\"Lead\" Designer=\"Bo\"/>", "Lead", "Bo", "", "" },
        { "attribute names are case-sensitive", "<Info Category=\"Pad\" designer=\"x\"/>", "Pad", "Halvorn", "", "" },
        { "missing category is empty", "<Info Designer=\"\"/>", "", "", "", "" },
        { "no Info keeps the new-record defaults", "<Other/>", "Factory", "Halvorn", "Classic music.", "" },
        { "not XML keeps the defaults", "garbage", "Factory", "Halvorn", "Classic music.", "" },
    };

    const auto factory = resources().getChildFile ("Presets/Factory");

    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
    {
        const auto file = factory.getChildFile ("P" + juce::String (i) + ".Velmora");

        // A case that does not start with "<" is written as the whole file, so "garbage" is a file
        // holding no XML.
        if (cases[i].info.startsWith ("<"))
            writePreset (file, cases[i].info);
        else
            writeText (file, cases[i].info);
    }

    RecordingStore store;
    store.initializePresetsInfo();
    // The names P0 to P5 sort in code point order, so index i of allPresets is case i.
    ASSERT_EQ (store.allPresets.size(), juce::numElementsInArray (cases));

    for (int i = 0; i < juce::numElementsInArray (cases); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        const auto& p = store.allPresets.getReference (i);
        EXPECT_EQ (p.name, "P" + juce::String (i));
        EXPECT_EQ (p.category, cases[i].category);
        EXPECT_EQ (p.designer, cases[i].designer);
        EXPECT_EQ (p.description, cases[i].description);
        EXPECT_EQ (p.genres, cases[i].genres);
    }
}

// A process reads each factory file's record once; a later scan (the next
// processor made) must still see the file as it is then.
TEST_F (PresetLibraryScan, EachScanReadsAFactoryFileAsItIsNowEvenWhenAnEarlierScanReadItOtherwise)
{
    const auto file = resources().getChildFile ("Presets/Factory/Keys.Velmora");

    // The rows run in order and depend on each other. The same-length rewrite means the file's
    // size alone cannot tell the two texts apart. The unreadable and broken rows must get the
    // defaults, not what an earlier row read.
    const struct
    {
        const char* what;
        juce::String text; // the file's text; empty: the file as the row before left it
        bool unreadable = false;
        const char* designer;
    } rows[] = {
        { "first read", "<VelmoraAU><Info Designer=\"Ann\"/></VelmoraAU>", false, "Ann" },
        { "read again unchanged", {}, false, "Ann" },
        { "rewritten at the same length", "<VelmoraAU><Info Designer=\"Bob\"/></VelmoraAU>", false, "Bob" },
        { "given its first text back", "<VelmoraAU><Info Designer=\"Ann\"/></VelmoraAU>", false, "Ann" },
        { "not readable", {}, true, "Halvorn" },
        { "readable again", {}, false, "Ann" },
        { "no longer XML", "<VelmoraAU><Info Designer=\"Ann\"", false, "Halvorn" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);

        if (row.text.isNotEmpty())
            writeText (file, row.text);

        // Declared for each row, so the file is unreadable only during this row's scan.
        std::optional<testsupport::ScopedUnreadable> unreadable;
        if (row.unreadable)
        {
            unreadable.emplace (file);
            if (! unreadable->active)
                GTEST_SKIP() << "this file system or process ignores permissions";
        }

        // A new store each row stands for a new processor, and the designer it reads shows whether
        // it read the file as it is now.
        RecordingStore store;
        store.initializePresetsInfo();
        ASSERT_EQ (store.factoryPresets.size(), 1);
        EXPECT_EQ (store.factoryPresets.getReference (0).designer, juce::String (row.designer));
        EXPECT_EQ (store.factoryPresets.getReference (0).filePath, file.getFullPathName());
    }
}

TEST_F (PresetLibraryScan, DamagedFilesAreListedWithTheDefaultsAndTheScanEnds)
{
    // The first would make the framework's parser loop for ever (the program
    // would never start), the second make it read past its buffer.
    const std::string damaged[] = {
        "<VelmoraAU><Info Designer=\"Ann\"/><?x?>a</VelmoraAU>",
        "<VelmoraAU><Info Designer=\"Ann\" Description=\"ab\xf0",
    };

    const auto drums = userPresets().getChildFile ("Drums");
    writePreset (drums.getChildFile ("Kick.Velmora"));

    // The raw bytes go through replaceWithData, so the damaged text reaches the disk unchanged.
    for (size_t i = 0; i < std::size (damaged); ++i)
        ASSERT_TRUE (drums.getChildFile ("Damaged " + juce::String ((int) i) + ".Velmora")
                         .replaceWithData (damaged[i].data(), damaged[i].size()));

    RecordingStore store;
    store.initializePresetsInfo();

    // Both damaged files are still listed, three presets in all, and the scan finishes.
    ASSERT_EQ (store.userPresets.size(), 3);
    // Kick carries the designer writePreset writes by default. The damaged files get the
    // new-record default.
    for (const auto& p : store.userPresets)
        EXPECT_EQ (p.designer, p.name == "Kick" ? "Test" : "Halvorn") << p.name;
}

TEST_F (PresetLibraryScan, InfoWrittenForASavedPresetReadsBackWithCategoryUser)
{
    preset saved;
    saved.category = "Factory";
    saved.styles = "Warm|";
    saved.characteristics = "Glide|";
    saved.genres = "Funk|Pop|";
    saved.types = "Lead";
    saved.designer = "Me";
    saved.description = "Bright lead";

    juce::XmlElement root ("Preset");
    auto* info = root.createNewChildElement ("Info");
    KRPresetHandler::setInfoElement (*info, saved);

    // Seven attributes in a fixed order, Category first and Description last.
    EXPECT_EQ (info->getNumAttributes(), 7);
    EXPECT_EQ (info->getAttributeName (0), "Category");
    EXPECT_EQ (info->getAttributeName (6), "Description");

    writeText (userPresets().getChildFile ("User/Mine.Velmora"), root.toString());
    RecordingStore store;
    store.initializePresetsInfo();

    ASSERT_EQ (store.userPresets.size(), 1);
    const auto& p = store.userPresets.getReference (0);
    // The record was saved with category Factory but reads back as User, because it sits in the
    // user folder. Its bank is its folder's name.
    EXPECT_EQ (p.category, "User");
    EXPECT_EQ (p.bank, "User");
    EXPECT_EQ (p.genres, saved.genres);
    EXPECT_EQ (p.styles, saved.styles);
    EXPECT_EQ (p.characteristics, saved.characteristics);
    EXPECT_EQ (p.types, saved.types);
    EXPECT_EQ (p.designer, saved.designer);
    EXPECT_EQ (p.description, saved.description);
}

TEST_F (PresetLibraryScan, BanksAreTidiedListedWithUserFirstAndNumberedInScanOrder)
{
    const auto root = userPresets();
    writePreset (root.getChildFile ("Drums/Beat.Velmora"));
    writePreset (root.getChildFile ("Drums/Deeper/Hidden.Velmora"));
    writePreset (root.getChildFile ("User/Solo.Velmora"));
    writePreset (root.getChildFile ("User/Solo 2.velmora"));
    writePreset (root.getChildFile ("user/Lower.Velmora"));
    writeText (root.getChildFile ("Leads/notes.txt"), "text only");
    writeText (root.getChildFile ("Kept/.keep"), "");
    writePreset (root.getChildFile ("Loose.Velmora"));
    root.getChildFile ("Empty").createDirectory();
    root.getChildFile (".EmptyHidden").createDirectory();
    writePreset (root.getChildFile (".trash/Old.Velmora"));

    RecordingStore store;
    store.initializePresetsInfo();

    // Empty folders are removed, hidden ones included. A folder holding any file, even a hidden
    // one, stays.
    EXPECT_FALSE (root.getChildFile ("Empty").exists());
    EXPECT_FALSE (root.getChildFile (".EmptyHidden").exists());
    EXPECT_TRUE (root.getChildFile ("Kept/.keep").existsAsFile());
    EXPECT_TRUE (root.getChildFile (".trash/Old.Velmora").existsAsFile());

    // Every remaining folder is a bank, including Leads and Kept with no presets, and .trash.
    // "User" and "user" are two banks, with User listed first.
    ASSERT_EQ (store.bankNames.size(), 6);
    EXPECT_EQ (store.bankNames[0], "User");
    for (const auto* bank : { "Drums", "user", "Leads", "Kept", ".trash" })
        EXPECT_TRUE (store.bankNames.contains (bank)) << bank;

    EXPECT_TRUE (store.bankMap.contains ("Drums") && store.bankMap.contains ("User") && store.bankMap.contains ("user"));
    // A bank without presets gets no bankMap entry.
    EXPECT_FALSE (store.bankMap.contains ("Leads") || store.bankMap.contains ("Kept"));
    EXPECT_EQ (store.bankMap["User"].size(), 2);

    // Only the presets directly inside bank folders, in scan order, after
    // the (here absent) factory part.
    ASSERT_EQ (store.userPresets.size(), 5);
    EXPECT_EQ (store.userPresetNames.size(), 5);
    // The five user presets are Beat, Solo, Solo 2, Lower and Old. Loose at the root and
    // Deeper/Hidden are left out. With no factory part, indices line up from 0, and each bank is
    // its folder's name.
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_EQ (store.userPresetNames[j], store.userPresets[j].name);
        EXPECT_EQ (store.allPresets[j].filePath, store.userPresets[j].filePath);
        EXPECT_EQ (juce::File (store.userPresets[j].filePath).getParentDirectory().getFileName(), store.userPresets[j].bank);
    }
}

TEST_F (PresetLibraryScan, EveryPresetFileAndBankFolderIsListedWhateverItsNameHolds)
{
    // Ordinary names on Linux, made by other machines and file managers. The
    // paths are joined by hand: juce::File::getChildFile takes a leading "~"
    // for a home folder ("~nobody" is the home of the user nobody).
    const auto at = [] (const juce::File& folder, const juce::String& name) {
        return juce::File (folder.getFullPathName() + "/" + name);
    };
    const auto factory = resources().getChildFile ("Presets/Factory");
    const auto root = userPresets();

    for (const auto* name : { ".Dot", "~Tilde", "Semi;colon", "Bar|Line", "Tab\tIn" })
        writePreset (at (factory, juce::String (name) + ".Velmora"));

    const std::pair<const char*, const char*> user[] = {
        { "~nobody", "~Home" }, { ".Hidden Bank", ".Dot" }, { "Live;Set", "A|B" }, { "Drums|Perc", "Kick;2" }
    };
    for (const auto& [bank, name] : user)
        writePreset (at (at (root, bank), juce::String (name) + ".Velmora"));

    writePreset (at (root, "Drums|Perc").getChildFile (" .Velmora")); // a blank name is no name: no preset

    RecordingStore store;
    store.initializePresetsInfo();

    // Code point order puts "." before "B", "S", "T" and then "~".
    EXPECT_EQ (store.factoryPresetNames, juce::StringArray (".Dot", "Bar|Line", "Semi;colon", "Tab\tIn", "~Tilde"));

    auto banks = store.bankNames;
    banks.sort (false);
    EXPECT_EQ (banks, juce::StringArray (".Hidden Bank", "Drums|Perc", "Live;Set", "~nobody"));
    EXPECT_EQ (store.userPresets.size(), 4);

    for (const auto& [bank, name] : user)
    {
        SCOPED_TRACE (bank);
        // Each preset is found by name and bank, and its path is the file that was written, so
        // neither the tilde nor a separator changed where it points.
        const auto p = store.getPresetFromUserPresets (name, bank);
        EXPECT_EQ (p.filePath, at (at (root, bank), juce::String (name) + ".Velmora").getFullPathName());
        EXPECT_EQ (store.bankMap[bank].size(), 1);
    }
}

TEST_F (PresetLibraryScan, BankFoldersThatOnlyLookDifferentAreOneBankWhoseFolderIsReused)
{
    // The composed and decomposed forms of one word: the strings differ but read the same.
    const auto composed = juce::String::fromUTF8 ("Caf\xc3\xa9");
    const auto decomposed = juce::String::fromUTF8 ("Cafe\xcc\x81");
    ASSERT_NE (composed, decomposed);

    writePreset (userPresets().getChildFile (composed).getChildFile ("One.Velmora"));
    writePreset (userPresets().getChildFile (decomposed).getChildFile ("Two.Velmora"));
    writePreset (userPresets().getChildFile (" Drums ").getChildFile ("Kick.Velmora"));

    RecordingStore store;
    store.initializePresetsInfo();

    auto banks = store.bankNames;
    banks.sort (false);
    // The two forms join into one bank, named in the composed form, and " Drums " is listed
    // trimmed.
    EXPECT_EQ (banks, juce::StringArray (composed, "Drums"));
    EXPECT_EQ (store.bankMap[composed].size(), 2);
    EXPECT_EQ (store.getPresetFromUserPresets ("Two", composed).name, "Two");

    // Saving into the bank, in whichever form it is typed, uses a folder that
    // is there instead of making a third look-alike.
    for (const auto& typed : { composed, decomposed, " " + composed })
    {
        juce::File folder;
        // Each typed form must resolve to a folder that already exists rather than a new one.
        ASSERT_TRUE (KRPresetHandler::getBankFolder (typed, folder).wasOk());
        EXPECT_TRUE (folder.isDirectory()) << folder.getFullPathName();
    }

    juce::File file;
    ASSERT_TRUE (store.getUserPresetFile ("Three", "Drums", file).wasOk());
    // Saving into Drums uses the existing " Drums " folder, blanks and all, not a new trimmed
    // folder.
    EXPECT_EQ (file, userPresets().getChildFile (" Drums /Three.Velmora"));
}

TEST_F (PresetLibraryScan, OfFilesInOneBankWhoseNamesReadTheSameOneIsListedAndActedOnAndThePlayerIsToldOfTheOthers)
{
    const auto composed = juce::String::fromUTF8 ("Caf\xc3\xa9");
    const auto decomposed = juce::String::fromUTF8 ("Cafe\xcc\x81");

    // Each case pairs a file the scan must list with a look-alike in the same bank that it must
    // leave out and report.
    const struct
    {
        const char* what;
        juce::String listed, leftOut; // below the presets folder
        juce::String name, bank;
    } cases[] = {
        { "the extension's letter case", "Drums/Zulu.Velmora", "Drums/Zulu.velmora", "Zulu", "Drums" },
        { "the extension's letter case, the file saving writes second", "Drums/Zulu.Velmora", "Drums/Zulu.VELMORA", "Zulu", "Drums" },
        { "Unicode form", "Drums/" + composed + ".Velmora", "Drums/" + decomposed + ".Velmora", composed, "Drums" },
        { "blanks at the ends", "Drums/Kick.Velmora", "Drums/ Kick .Velmora", "Kick", "Drums" },
        { "two folders of one bank, the first by path", " Live /Pad.Velmora", "Live/Pad.Velmora", "Pad", "Live" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Emptied for every case, because the cases reuse the same names.
        ASSERT_TRUE (testsupport::emptyScratchFolders());
        const auto listed = writePreset (userPresets().getChildFile (c.listed), "<Info Designer=\"Listed\"/>");
        const auto leftOut = writePreset (userPresets().getChildFile (c.leftOut), "<Info Designer=\"Left out\"/>");
        const auto leftOutBytes = leftOut.loadFileAsString();

        RecordingStore store;
        juce::StringArray told;
        // Set before the start, so the report made during the scan is caught.
        store.setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
        store.initializePresetsInfo();

        ASSERT_EQ (store.userPresets.size(), 1) << "one row, so no row's action reaches another row's file";
        EXPECT_EQ (store.bankMap[c.bank].size(), 1);
        const auto record = store.getPresetFromUserPresets (c.name, c.bank);
        EXPECT_EQ (record.filePath, listed.getFullPathName());
        EXPECT_EQ (record.designer, "Listed");

        ASSERT_EQ (told.size(), 1);
        // The report shows the left-out file as its folder and file name, in quotes.
        const auto leftOutShown = "\"" + leftOut.getParentDirectory().getFileName() + "/" + leftOut.getFileName() + "\"";
        EXPECT_TRUE (told[0].startsWith ("Preset Library: Not listed: " + leftOutShown + ".")) << told[0];

        juce::File saveTarget;
        ASSERT_TRUE (store.getUserPresetFile (c.name, c.bank, saveTarget).wasOk());
        EXPECT_EQ (saveTarget, listed) << "Save writes into the listed file";

        // Deleting the listed record removes only the listed file.
        EXPECT_TRUE (store.deleteUserPreset (record).wasOk());
        EXPECT_FALSE (listed.exists());
        EXPECT_EQ (leftOut.loadFileAsString(), leftOutBytes) << "Delete took the other file";
    }
}

TEST_F (PresetLibraryScan, TemporaryFilesOfInterruptedSavesAreRemovedBeforeTheBanksAreTidied)
{
    const auto root = userPresets();
    // Hidden files with a ".tmp-" suffix, where the program saves: in a bank, at the presets root,
    // next to the favourites file and among the option files.
    const auto leftovers = {
        root.getChildFile ("Drums/.Beat.Velmora.tmp-1a2b3c4d"),
        root.getChildFile ("Interrupted/.First.Velmora.tmp-00000001"), // the bank's only entry
        root.getChildFile (".Loose.Velmora.tmp-deadbeef"),
        applicationFolder().getChildFile ("Presets/.Favorites.tmp-0000beef"),
        applicationFolder().getChildFile ("Presets/UserStyles/.presetStyles.tmp-cafe0000"),
    };
    const auto kept = {
        root.getChildFile ("Drums/Beat.Velmora"),
        root.getChildFile ("Drums/Beat.tmp-1a2b3c4d"),                // not hidden: the user's
        root.getChildFile ("Drums/Deeper/.Old.Velmora.tmp-1a2b3c4d"), // not where the program saves
    };

    for (const auto& f : leftovers)
        writeText (f, "<VelmoraAU><Info");
    for (const auto& f : kept)
        writePreset (f);

    RecordingStore store;
    store.initializePresetsInfo();

    for (const auto& f : leftovers)
        EXPECT_FALSE (f.exists()) << f.getFullPathName();
    for (const auto& f : kept)
        EXPECT_TRUE (f.existsAsFile()) << f.getFullPathName();

    // The Interrupted bank held only its temporary file. Removing that file emptied the folder,
    // and the tidy-up then removed the folder, which is why the removal must come first.
    EXPECT_FALSE (root.getChildFile ("Interrupted").exists()) << "emptied, then tidied away";
    // The Beat.tmp file keeps its own name, so only the real Beat preset is listed.
    EXPECT_EQ (store.userPresetNames, juce::StringArray ({ "Beat" }));
}

TEST_F (PresetLibraryScan, TidyUpNeverDeletesThroughALinkOrOutsideThePresetsFolder)
{
    const auto outside = platform::sharedDocumentsFolder().getChildFile ("Outside/EmptyTarget");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (userPresets().createDirectory());
    // Linked is a user bank folder that is a link to an empty folder outside the presets folder.
    ASSERT_TRUE (outside.createSymbolicLink (userPresets().getChildFile ("Linked"), true));

    RecordingStore store;
    store.initializePresetsInfo();

    // The empty target survives the tidy-up that removes empty bank folders.
    EXPECT_TRUE (outside.isDirectory());
}

TEST_F (PresetLibraryScan, FavouritesAndOptionsAreReadFromTheApplicationFolderFirst)
{
    const auto factory = resources().getChildFile ("Presets/Factory");
    writePreset (factory.getChildFile ("Pad.Velmora"));
    writePreset (userPresets().getChildFile ("Drums/Lead 1.Velmora"));

    writeText (resources().getChildFile ("Presets/Favorites"), "Ignored|;");
    // The blanks around each name are trimmed, a blank bank reads as empty, and the last record
    // needs no ";".
    writeText (applicationFolder().getChildFile ("Presets/Favorites"), " Pad | ;Lead 1|Drums");
    writeText (resources().getChildFile ("Presets/UserStyles/presetStylesGenres"), "|Fallback");
    writeText (applicationFolder().getChildFile ("Presets/UserStyles/presetStylesGenres"), "|Funk Soul|Grime 2");
    writeText (resources().getChildFile ("Presets/UserStyles/presetStyles"), "|From Resources");

    RecordingStore store;
    store.initializePresetsInfo();

    EXPECT_EQ (store.favouritePresetNames, juce::StringArray ("Pad", "Lead 1"));
    EXPECT_EQ (store.favouritePresets[0].filePath, factory.getChildFile ("Pad.Velmora").getFullPathName());
    EXPECT_EQ (store.favouritePresets[1].bank, "Drums");
    EXPECT_EQ (store.userGenres, "|Funk Soul|Grime 2");
    // With no presetStyles in the application folder, the resources one is read.
    EXPECT_EQ (store.userStyles, "|From Resources");
    EXPECT_TRUE (store.userCharacteristics.isEmpty());
    // The start raises the favourites value from its initial 1 to 3.
    EXPECT_EQ (static_cast<int> (store.favouritesChangedValue.getValue()), 3);
}

TEST_F (PresetLibraryScan, AnEmptyFavouritesFileInTheApplicationFolderHidesTheResourcesOne)
{
    writePreset (resources().getChildFile ("Presets/Factory/Pad.Velmora"));
    writeText (resources().getChildFile ("Presets/Favorites"), "Pad|;");
    // An empty file still counts as present, so the resources favourites are not read.
    writeText (applicationFolder().getChildFile ("Presets/Favorites"), "");

    RecordingStore store;
    store.initializePresetsInfo();

    EXPECT_TRUE (store.favouritePresets.isEmpty());
}
}
}
