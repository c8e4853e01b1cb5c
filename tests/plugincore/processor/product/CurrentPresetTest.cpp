// Which preset the processor names for the sound it plays, and so which file
// the preset menu's "Save" writes: never one the player did not load or save.

#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"
#include "support/PumpUntil.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

using processortest::AnalogProcessorFixture;
using processortest::userPresetsFolder;

namespace
{
using Sound = std::vector<float>;

// Reads every engine parameter in index order, so two Sounds are equal only when each parameter
// matches. The tests use this to show that a load which failed left the sound exactly as the
// player had it.
Sound soundOf (AnalogPluginProcessor& p)
{
    Sound values;
    for (int i = 0; i < p.synthEngine.getNumParams(); ++i)
        values.push_back (p.synthEngine.getParamByIndex (i).value);
    return values;
}

/** Every file below the user presets folder with its content. */
std::map<juce::String, juce::String> userFiles()
{
    // Keys each file by its path relative to the user presets folder. Comparing two snapshots then
    // catches a file added in any bank subfolder, a file removed, or a changed content. The
    // std::map keeps the comparison independent of the order findChildFiles returns.
    std::map<juce::String, juce::String> files;
    for (const auto& file : userPresetsFolder().findChildFiles (juce::File::findFiles, true))
        files[file.getRelativePathFrom (userPresetsFolder())] = file.loadFileAsString();
    return files;
}

// Each helper is static and takes the processor as an argument. The same steps therefore work on
// the fixture's processor, on one built by make, and on the one a restart returns.
struct CurrentPreset : AnalogProcessorFixture
{
    /** Saves the sound playing, with `volume` as its mark, as user preset
        `name` in `bank`. */
    static void saveAs (AnalogPluginProcessor& p, float volume, const juce::String& name, const juce::String& bank)
    {
        // Setting the master volume first gives each saved file a distinct value. Later checks
        // read MasterVolume back from a file or from the engine to tell whose sound is there.
        p.synthEngine.setParameterValue (AnalogParam::masterVolume, volume);
        preset record;
        record.name = name;
        record.bank = bank;
        p.savePreset (record);
        // An ASSERT inside a void helper ends only this helper, not the calling test. The failure
        // is still recorded with the write's error message.
        ASSERT_TRUE (p.lastPresetWrite.wasOk()) << p.lastPresetWrite.getErrorMessage();
    }

    static void select (AnalogPluginProcessor& p, const juce::String& name, const juce::String& bank)
    {
        // The assertion makes every road start from a preset the processor really named. An empty
        // name seen later can then only come from the step under test.
        p.selectPreset (-1.0f, name, bank);
        ASSERT_EQ (p.getPresetName(), name);
    }

    /** The player's edit: the sound is no longer any file's. */
    static void edit (AnalogPluginProcessor& p, float volume)
    {
        p.synthEngine.setParameterValue (AnalogParam::masterVolume, volume);
        // Sets the flag directly, so the sound counts as edited whatever the parameter change
        // itself does to it.
        p.presetModified = true;
    }

    /** A restart: a new processor over the library as the disk now holds
        it, given the state `p` saved. */
    static std::unique_ptr<AnalogPluginProcessor> restart (AnalogPluginProcessor& p, bool stateWithoutTheBank = false)
    {
        juce::MemoryBlock state;
        // The state is taken from the old processor before any rewrite. The old processor stays
        // alive, so callers can still inspect it.
        p.getStateInformation (state);

        // As the version before the bank was recorded saved it.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()); stateWithoutTheBank && xml != nullptr)
        {
            // Walks every top-level child, so the attribute is removed wherever a PresetInfo
            // element sits among them. With presetBank gone, the new processor has only the preset
            // name to go on.
            for (auto* part : xml->getChildIterator())
                if (auto* info = part->getChildByName ("PresetInfo"))
                    info->removeAttribute ("presetBank");

            // Writes the edited XML back over the same block, so setStateInformation below sees
            // only the stripped state.
            juce::AudioProcessor::copyXmlToBinary (*xml, state);
        }

        // A fresh processor reads the library from disk as it is now. Files deleted or renamed
        // after the old processor listed them are therefore absent for it.
        auto next = createAnalogPluginProcessor();
        next->setStateInformation (state.getData(), (int) state.getSize());
        // Calls handleAsyncUpdate directly instead of running a message loop, so whatever the
        // state restore queued has run before the road's result is checked.
        next->handleAsyncUpdate();
        return next;
    }

    /** One block of the audio thread, with `message` in it if given. */
    static void playBlock (AnalogPluginProcessor& p, std::optional<juce::MidiMessage> message = {})
    {
        // The buffer holds two channels of 32 samples, the block size the tests prepare with.
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        // An empty optional still plays a block, just with no MIDI in it; holdAKeyOverEdits plays
        // one such block before its note.
        if (message.has_value())
            midi.addEvent (*message, 0);
        p.processBlock (buffer, midi);
    }

    static void programChange (AnalogPluginProcessor& p, int program)
    {
        playBlock (p, juce::MidiMessage::programChange (1, program));
        // Runs, on the test's thread and right after the block, whatever that block asked for. The
        // program change's result can then be checked without a message loop.
        p.handleAudioThreadRequests();
    }

    /** The player holds a key, after whatever the last load asked of the
        audio thread, with unsaved edits made once that load has ended. */
    static void holdAKeyOverEdits (AnalogPluginProcessor& p, float volume)
    {
        // Waits for the loading guard to end first, so the edit below lands after the load's own
        // changes rather than among them.
        ASSERT_TRUE (testsupport::pumpUntil ([&p] { return ! p.presetLoading; }));
        edit (p, volume);
        playBlock (p);
        playBlock (p, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        // Exactly one held note shows the note-on reached the dispatcher; expectNothingChanged
        // later checks that it is still held.
        ASSERT_EQ (p.midiDispatcher->heldNotes.size(), 1);
    }

    /** What a load that loaded nothing leaves: the sound as it was, the key
        still held, the edits still marked, and no preset named. */
    static void expectNothingChanged (AnalogPluginProcessor& p, const Sound& kept)
    {
        // With no name and no current preset, Save has no file to write the sound into.
        EXPECT_EQ (p.getPresetName(), "");
        EXPECT_FALSE (p.hasCurrentPreset());
        EXPECT_EQ (soundOf (p), kept) << "the sound is left as it is";
        EXPECT_FALSE (p.presetLoading) << "nothing was loaded";
        // One more block gives the audio thread a pass over anything the failed attempt queued
        // before the held note is counted.
        playBlock (p);
        EXPECT_EQ (p.midiDispatcher->heldNotes.size(), 1) << "the held key rings on";
        // Waits out any loading guard before reading presetModified, so the flag is read after
        // everything a load could change.
        ASSERT_TRUE (testsupport::pumpUntil ([&p] { return ! p.presetLoading; }));
        EXPECT_TRUE (p.presetModified) << "the strip still shows \" *\": the sound differs from what was saved";
    }
};
} // namespace

// Every road must end with either no preset named or the expected one, and never with a saved user
// preset as current. Save after an edit must then leave every user file as it was.
TEST_F (CurrentPreset, ARoadThatFindsNoPresetNamesNoneAndSaveWritesIntoNoOtherPresetsFile)
{
    // `what` labels the trace. `named` and `namedBank` are the name and bank expected afterwards;
    // both are empty when no preset may be named.
    struct Road
    {
        const char* what;
        // Leads the processor (or the one after a restart) from the library
        // below to the point where the player presses "Save"; says which
        // sound should be playing then (empty: whatever the road loaded).
        std::function<std::unique_ptr<AnalogPluginProcessor> (AnalogPluginProcessor&, Sound&)> road;
        const char* named;
        const char* namedBank;
    };

    // Bravo's file in the User bank. The restart roads delete or rename it between the selection
    // and the restart.
    const auto userBravo = userPresetsFolder().getChildFile ("User/Bravo.Velmora");

    const Road roads[] = {
        { "a program change past the library's end",
          [] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Alpha", {});
              edit (p, -7.0f);
              kept = soundOf (p);
              // Program 99 lies far past the end of this library, which holds Alpha, Beta, Bravo
              // and My Pad, so no preset sits at that index.
              programChange (p, 99);
              return nullptr;
          },
          "", "" },
        { "favourites-only stepping onto a favourite whose preset is gone",
          [] (AnalogPluginProcessor& p, Sound&) {
              // Gone is a favourite with no file behind it. A step from Alpha must skip it and
              // land on Beta, the name this road expects.
              for (const auto* name : { "Alpha", "Gone", "Beta" })
                  p.AddToFavourites (name, {});
              p.favouritesOnly = true;
              select (p, "Alpha", {});
              p.stepThroughPresets (+1);
              return nullptr;
          },
          "Beta", "" },
        { "a restart after the current preset's file was deleted",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Bravo", "User");
              edit (p, -7.0f);
              kept = soundOf (p);
              // The file is deleted after the selection, so the saved state still names Bravo in
              // User while no file backs it.
              userBravo.deleteFile();
              return restart (p);
          },
          "", "" },
        { "a restart after the current preset's file was renamed",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Bravo", "User");
              kept = soundOf (p);
              // The rename keeps Bravo's content under another name. The restart must name nothing
              // rather than match the moved file or the preset now at Bravo's place.
              userBravo.moveFileTo (userBravo.getSiblingFile ("Bravo 2.Velmora"));
              return restart (p);
          },
          "", "" },
        { "a restart after the current preset's file was deleted, its name still in another bank",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              // Saves a second Bravo in Live. The restart then meets a same-named preset in
              // another bank, which must not be taken for the deleted one.
              saveAs (p, -4.0f, "Bravo", "Live");
              select (p, "Bravo", "User");
              kept = soundOf (p);
              userBravo.deleteFile();
              return restart (p);
          },
          "", "" },
        { "a restart of a state saved without the bank, after the current preset's file was deleted, its name still in two other banks",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              saveAs (p, -4.0f, "Bravo", "Live");
              saveAs (p, -5.0f, "Bravo", "Drums");
              select (p, "Bravo", "User");
              kept = soundOf (p);
              userBravo.deleteFile();
              // Two other banks hold a Bravo, and the state carries no bank, so only a name is
              // left and two presets match it. Neither may be named.
              return restart (p, true);
          },
          "", "" },
        { "a restart after the current factory preset's file was removed",
          [] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Beta", {});
              edit (p, -7.0f);
              kept = soundOf (p);
              // The factory file is removed from disk, so Beta, though still selected when the
              // state was saved, is gone for the next processor.
              processortest::factoryFolder().getChildFile ("Beta.Velmora").deleteFile();
              return restart (p);
          },
          "", "" },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);

        // Bravo first: a restart without it numbers "My Pad" where Bravo was.
        auto first = make ({ "Alpha", "Beta" });
        first->handleAsyncUpdate(); // the default preset is not in this library
        first->prepareToPlay (44100.0, 32);
        saveAs (*first, -2.0f, "Bravo", "User");
        saveAs (*first, -3.0f, "My Pad", "User");

        Sound kept;
        auto next = r.road (*first, kept);
        // Roads that restart return the new processor; the others return nullptr, and the checks
        // then run on the first processor.
        auto& p = next != nullptr ? *next : *first;

        EXPECT_EQ (p.getPresetName(), r.named);
        EXPECT_EQ (p.getPresetBank(), r.namedBank);
        // Must agree with the expected name. Only the favourites road names a preset, the factory
        // Beta.
        EXPECT_EQ (p.hasCurrentPreset(), juce::String (r.named).isNotEmpty());
        // Beta is a factory preset, so no road may leave a saved user preset current.
        EXPECT_FALSE (p.currentPresetIsSavedUserPreset());
        // `kept` stays empty on roads that do not fill it; there the sound is whatever the road
        // loaded and is not compared.
        if (! kept.empty())
        {
            EXPECT_EQ (soundOf (p), kept) << "the sound is left as it is";
        }

        // The edit gives Save something to write.
        edit (p, -11.0f);
        const auto filesBefore = userFiles();
        p.performPresetMenuChoice (KRPresetHandler::saveItem, {});
        // Comparing whole snapshots shows that Save created, changed and removed no user file.
        EXPECT_EQ (userFiles(), filesBefore) << "Save wrote the sound into another preset's file";
    }
}

// A restart that still finds Bravo in User names it again. Save then overwrites Bravo and leaves
// My Pad, saved right after it, untouched.
TEST_F (CurrentPreset, SaveStillOverwritesThePresetLastLoadedAndTheOneFoundAgainAfterARestart)
{
    auto first = make ({ "Alpha", "Beta" });
    first->handleAsyncUpdate();
    saveAs (*first, -2.0f, "Bravo", "User");
    saveAs (*first, -3.0f, "My Pad", "User");
    select (*first, "Bravo", "User");
    // The -9 edit is still unsaved when the state is taken, so the restart carries it and the Save
    // below must write it.
    edit (*first, -9.0f);

    auto next = restart (*first);
    ASSERT_EQ (next->getPresetName(), "Bravo");
    ASSERT_EQ (next->getPresetBank(), "User");
    ASSERT_TRUE (next->currentPresetIsSavedUserPreset());

    // My Pad's content is read before the Save and compared afterwards character for character.
    const auto myPad = userPresetsFolder().getChildFile ("User/My Pad.Velmora").loadFileAsString();
    next->performPresetMenuChoice (KRPresetHandler::saveItem, {});

    EXPECT_TRUE (next->lastPresetWrite.wasOk());
    EXPECT_EQ (userPresetsFolder().getChildFile ("User/My Pad.Velmora").loadFileAsString(), myPad);
    const auto bravo = juce::parseXML (userPresetsFolder().getChildFile ("User/Bravo.Velmora"));
    ASSERT_NE (bravo, nullptr);
    // MasterVolume -9 in Bravo's file shows the edited sound went there, not Bravo's saved -2.
    EXPECT_EQ (bravo->getChildByName ("EngineData")->getChildByName ("CommonData")->getDoubleAttribute ("MasterVolume"), -9.0);
}

// Each road asks for a preset that is not there. It must leave the sound, the held key, the edit
// mark and the empty name exactly as expectNothingChanged requires.
TEST_F (CurrentPreset, ASelectionThatFindsNothingChangesNothing)
{
    const struct
    {
        const char* what;
        std::function<void (AnalogPluginProcessor&)> road;
    } roads[] = {
        { "a program change past the library's end", [] (AnalogPluginProcessor& p) { programChange (p, 99); } },
        { "a name no preset has", [] (AnalogPluginProcessor& p) { p.selectPreset (-1.0f, "Gone", "User"); } },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);
        // Each road gets a freshly made processor, so one road's held key and edits never carry
        // into the next.
        auto p = make ({ "Alpha", "Beta" });
        p->prepareToPlay (44100.0, 32);
        select (*p, "Alpha", {});
        holdAKeyOverEdits (*p, -7.0f);
        const auto kept = soundOf (*p);

        r.road (*p);

        expectNothingChanged (*p, kept);
    }
}

// Zulu is damaged in one of four ways after being saved, while the player holds a key over edits.
// Choosing it by each gesture must load nothing and report exactly once. It must also leave Save
// without a target, and a later restart must not name Zulu.
TEST_F (CurrentPreset, APresetWhoseFileCannotBeReadIsNeverNamedAndSaveWritesIntoNoFile)
{
    using Processor = AnalogPluginProcessor;
    const auto zulu = userPresetsFolder().getChildFile ("User/Zulu.Velmora");

    // Damage values index damage[] below, so the enum's order must match the array's.
    enum Damage
    {
        cut,
        huge,
        otherKind,
        deleted
    };
    const std::function<void()> damage[] = {
        [zulu] { // a copy that stopped half-way
            const auto text = zulu.loadFileAsString();
            // Keeps the first half of the characters, which leaves the XML unclosed.
            zulu.replaceWithText (text.substring (0, text.length() / 2));
        },
        [zulu] { zulu.replaceWithText (juce::String::repeatedString ("not a preset ", 800 * 1024)); }, // 10 MB
        [zulu] { zulu.replaceWithText ("<?xml version=\"1.0\"?>\n<html><body><p>Zulu</p></body></html>\n"); },
        [zulu] { zulu.deleteFile(); },
    };

    // Road values index road[] below, so the enum's order must match the array's.
    enum Road
    {
        click,
        stepping,
        favouritesStepping,
        program
    };
    const struct
    {
        std::function<void (Processor&)> before; // what the player did before
        std::function<void (Processor&)> choose; // the gesture that chooses Zulu
    } road[] = {
        { [] (Processor& p) { select (p, "Alpha", {}); }, [] (Processor& p) { p.selectPreset (-1.0f, "Zulu", "User"); } },
        { [] (Processor& p) { select (p, "Bravo", "User"); }, [] (Processor& p) { p.stepThroughPresets (+1); } },
        { [] (Processor& p) {
             // With only Bravo and Zulu as favourites, the favourites-only step from Bravo leads
             // to Zulu.
             p.AddToFavourites ("Bravo", "User");
             p.AddToFavourites ("Zulu", "User");
             p.favouritesOnly = true;
             select (p, "Bravo", "User");
         },
          [] (Processor& p) { p.stepThroughPresets (+1); } },
        { [] (Processor& p) { select (p, "Alpha", {}); }, [] (Processor& p) { programChange (p, p.getPresetIndex ("Zulu", "User")); } },
    };

    const struct
    {
        const char* what;
        Damage damaged;
        Road chosenBy;
    } cases[] = {
        { "cut in the middle, chosen by a click on its row", cut, click },
        { "a 10 MB text file, chosen by stepping", huge, stepping },
        { "an XML document of another kind, chosen by a program change", otherKind, program },
        { "cut in the middle, chosen by favourites-only stepping", cut, favouritesStepping },
        { "deleted while the program runs, chosen by favourites-only stepping", deleted, favouritesStepping },
        { "deleted, chosen by a program change", deleted, program },
        { "deleted, chosen by its row, still listed", deleted, click },
    };

    for (const auto& c : cases)
    {
        const auto& r = road[c.chosenBy];
        // Only a deleted file drops out of the list; a damaged file stays listed.
        const bool gone = c.damaged == deleted;
        SCOPED_TRACE (c.what);
        auto p = make ({ "Alpha", "Beta" });
        p->handleAsyncUpdate();
        p->prepareToPlay (44100.0, 32);
        juce::StringArray told;
        p->setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });
        saveAs (*p, -2.0f, "Bravo", "User");
        saveAs (*p, -3.0f, "Zulu", "User");
        // The intact text is kept so the file can be put back at the end of the case.
        const auto saved = zulu.loadFileAsString();

        r.before (*p);
        holdAKeyOverEdits (*p, -7.0f);
        const auto kept = soundOf (*p);
        // The damage comes after the key is held and the sound recorded, so it hits a preset the
        // processor already lists.
        damage[c.damaged]();
        // The snapshot is taken after the damage, so the damaged file itself is part of what Save
        // must not touch.
        const auto filesBefore = userFiles();

        r.choose (*p);

        expectNothingChanged (*p, kept);
        EXPECT_EQ (told.size(), 1) << "the window says which preset could not be read";
        EXPECT_TRUE (told[0].startsWith ("Load Preset: The preset \"Zulu\" in the bank \"User\" could not be loaded")) << told[0];
        // The name is empty exactly when the file was deleted: the list drops a gone file and
        // keeps a damaged one.
        EXPECT_EQ (p->getPresetFromUserPresets ("Zulu", "User").name.isEmpty(), gone) << "the list drops a preset whose file is gone";

        edit (*p, -11.0f);
        p->performPresetMenuChoice (KRPresetHandler::saveItem, {});
        EXPECT_EQ (userFiles(), filesBefore) << "Save wrote the sound into a file it did not read";

        // The file comes back (a sync tool, an undo in the file manager):
        // the next start names no preset for the sound it restores.
        zulu.replaceWithText (saved);
        auto next = restart (*p);
        // The state was saved while no preset was named, so the restored Zulu must not be named
        // either.
        EXPECT_EQ (next->getPresetName(), "");
        EXPECT_FALSE (next->currentPresetIsSavedUserPreset());
    }
}

// Charlie sits between Lima and Delta and cannot be loaded. After reaching it by any road, the
// next steps must count from Charlie's place and never choose Charlie again.
TEST_F (CurrentPreset, AStepAfterAPresetThatCouldNotBeLoadedGoesOnFromItsPlace)
{
    using Processor = AnalogPluginProcessor;
    const auto charlie = userPresetsFolder().getChildFile ("User/Charlie.Velmora");

    // How Charlie, between Lima and Delta, came to be chosen.
    const struct
    {
        const char* what;
        std::function<void (Processor&)> reach;
    } roads[] = {
        { "stepping on from Lima", [] (Processor& p) {
             select (p, "Lima", "User");
             p.stepThroughPresets (+1);
         } },
        { "stepping back from Delta", [] (Processor& p) {
             select (p, "Delta", "User");
             p.stepThroughPresets (-1);
         } },
        { "its row", [] (Processor& p) { p.selectPreset (-1.0f, "Charlie", "User"); } },
        { "a program change", [] (Processor& p) { programChange (p, p.getPresetIndex ("Charlie", "User")); } },
        { "the preset menu", [] (Processor& p) {
             // The menu item id is userBase plus Charlie's index among the user presets, passed
             // with the menu's current items.
             p.performPresetMenuChoice (KRPresetHandler::userBase + p.getIndexFromUserPresets ("Charlie", "User"), p.presetMenuItems());
         } },
        { "favourites-only stepping on from Lima", [] (Processor& p) {
             select (p, "Lima", "User");
             p.stepThroughPresets (+1);
         } },
        { "favourites-only stepping back from Delta", [] (Processor& p) {
             select (p, "Delta", "User");
             p.stepThroughPresets (-1);
         } },
        { "favourites-only stepping from no preset", [] (Processor& p) {
             // Program 99 leaves no preset named, so the favourites step starts with no origin.
             programChange (p, 99);
             p.stepThroughPresets (+1);
         } },
    };

    // Road values index roads[] above and must stay in its order.
    enum Road
    {
        stepOn,
        stepBack,
        row,
        program,
        menu,
        favouriteOn,
        favouriteBack,
        favouriteFromNothing
    };

    const struct
    {
        const char* damage;
        Road road;
        std::vector<const char*> favourites; // favourites-only stepping when any
        // A signed count of single arrow presses. For example, +1 + 1 from Charlie passes Delta
        // and stops at Echo.
        int step;
        const char* reached;
    } cases[] = {
        { "cut", stepOn, {}, +1, "Delta" },
        { "cut", stepOn, {}, +1 + 1, "Echo" },
        { "cut", stepBack, {}, -1, "Lima" },
        { "cut", row, {}, +1, "Delta" },
        { "cut", row, {}, -1, "Lima" },
        { "cut", program, {}, +1, "Delta" },
        { "cut", menu, {}, -1, "Lima" },
        { "gone", stepOn, {}, +1, "Delta" },
        { "gone", stepBack, {}, -1, "Lima" },
        { "gone", row, {}, -1, "Lima" },
        // A favourite reached by a step from Charlie is never the first one,
        // where a step that forgot its origin would land (the first
        // favourite is Charlie itself when the road starts from no preset).
        { "cut", favouriteOn, { "Alpha", "Lima", "Charlie", "Echo" }, +1, "Echo" },
        { "cut", favouriteBack, { "Alpha", "Lima", "Charlie", "Delta" }, -1, "Lima" },
        { "cut", favouriteFromNothing, { "Charlie", "Echo", "Lima" }, +1, "Echo" },
        { "cut", row, { "Alpha", "Lima", "Charlie", "Delta" }, -1, "Lima" },
        { "gone", favouriteOn, { "Lima", "Charlie", "Delta" }, +1, "Delta" },
        { "gone", favouriteFromNothing, { "Charlie", "Echo" }, +1, "Echo" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.damage) + ", reached by " + roads[c.road].what + ", then a step of " + juce::String (c.step));
        auto made = make ({ "Alpha", "Beta" });
        auto& p = *made;
        p.handleAsyncUpdate();
        p.prepareToPlay (44100.0, 32);
        float volume = -2.0f;
        for (const auto* name : { "Lima", "Charlie", "Delta", "Echo" })
            saveAs (p, volume--, name, "User");
        // A volume no preset has, so a sound left unloaded cannot pass for any preset's.
        p.synthEngine.setParameterValue (AnalogParam::masterVolume, -20.0f); // no preset's

        for (const auto* name : c.favourites)
            p.AddToFavourites (name, juce::String (name) == "Alpha" ? "" : "User");
        p.favouritesOnly = ! c.favourites.empty();

        juce::StringArray told;
        p.setProblemReporter ([&told] (const juce::String& title, const juce::String& message) { told.add (title + ": " + message); });

        if (juce::String (c.damage) == "gone")
            charlie.deleteFile();
        else
            charlie.replaceWithText (charlie.loadFileAsString().substring (0, 200));

        roads[c.road].reach (p);
        // Reaching Charlie reports exactly once.
        ASSERT_EQ (told.size(), 1);
        EXPECT_TRUE (told[0].contains ("\"Charlie\"")) << told[0];
        EXPECT_FALSE (p.hasCurrentPreset()) << "named " << p.getPresetName();

        // One step at a time, as presses of the arrow.
        for (int i = 0; i != c.step; i += c.step > 0 ? 1 : -1)
            p.stepThroughPresets (c.step > 0 ? +1 : -1);

        // A step that chose Charlie again would have added a second report.
        EXPECT_EQ (told.size(), 1) << "the damaged preset was chosen again: " << told.joinIntoString ("\n");
        EXPECT_EQ (p.getPresetName(), juce::String (c.reached));
        EXPECT_EQ (p.getPresetBank(), "User");
        // Expects -2 minus the reached preset's place in the save order. For example, Delta at
        // place 2 gives -4, Delta's saved volume.
        EXPECT_EQ (p.synthEngine.getParamByIndex (AnalogParam::masterVolume).value,
                   -2.0f - (float) juce::StringArray ({ "Lima", "Charlie", "Delta", "Echo" }).indexOf (c.reached))
            << "its sound was loaded";
    }
}

// Linked is a user preset whose file is a symbolic link to factory Alpha. Each way of choosing it,
// followed by each kind of write, must replace the link with a regular file holding the new sound
// and leave every factory file as it was.
TEST_F (CurrentPreset, APresetWriteNeverGoesThroughALinkIntoTheFactoryPresets)
{
    using Processor = AnalogPluginProcessor;

    /** Every factory file with its content. */
    const auto factoryFiles = [] {
        // Keyed by file name only, with the content as value.
        std::map<juce::String, juce::String> files;
        for (const auto& file : processortest::factoryFolder().findChildFiles (juce::File::findFiles, true))
            files[file.getFileName()] = file.loadFileAsString();
        return files;
    };

    const struct
    {
        const char* what;
        std::function<void (Processor&)> reach;
    } roads[] = {
        { "its row", [] (Processor& p) { select (p, "Linked", "User"); } },
        { "stepping", [] (Processor& p) {
             // Selects the index just below Linked, with no name or bank, so the +1 step lands on
             // Linked.
             p.selectPreset ((float) p.getPresetIndex ("Linked", "User") - 1.0f, {}, {});
             p.stepThroughPresets (+1);
         } },
        { "favourites-only stepping", [] (Processor& p) {
             p.AddToFavourites ("Beta", {});
             p.AddToFavourites ("Linked", "User");
             p.favouritesOnly = true;
             select (p, "Beta", {});
             p.stepThroughPresets (+1);
         } },
        { "a program change", [] (Processor& p) { programChange (p, p.getPresetIndex ("Linked", "User")); } },
        { "the preset menu", [] (Processor& p) {
             p.performPresetMenuChoice (KRPresetHandler::userBase + p.getIndexFromUserPresets ("Linked", "User"), p.presetMenuItems());
         } },
    };

    const struct
    {
        const char* what;
        std::function<void (Processor&)> write;
    } writes[] = {
        { "Save", [] (Processor& p) { p.performPresetMenuChoice (KRPresetHandler::saveItem, {}); } },
        { "Save As under its own name", [] (Processor& p) { saveAs (p, -11.0f, "Linked", "User"); } },
    };

    const auto link = userPresetsFolder().getChildFile ("User/Linked.Velmora");

    for (const auto& r : roads)
    {
        for (const auto& w : writes)
        {
            SCOPED_TRACE (juce::String (w.what) + " after choosing it by " + r.what);
            auto made = make ({ "Alpha", "Beta" });
            auto& p = *made;
            p.prepareToPlay (44100.0, 32);
            // Makes sure the User bank folder exists, so the link has a folder to go into.
            link.getParentDirectory().createDirectory();
            // Passing true lets the link replace one left at the same path, which every
            // road-and-write pair reuses.
            ASSERT_TRUE (processortest::factoryFolder().getChildFile ("Alpha.Velmora").createSymbolicLink (link, true));
            p.initializePresetsInfo(); // as at a start with the link in its bank
            const auto factoryBefore = factoryFiles();

            r.reach (p);
            ASSERT_EQ (p.getPresetName(), "Linked");
            ASSERT_TRUE (p.currentPresetIsSavedUserPreset());
            edit (p, -11.0f);
            w.write (p);

            EXPECT_TRUE (p.lastPresetWrite.wasOk()) << p.lastPresetWrite.getErrorMessage();
            EXPECT_EQ (factoryFiles(), factoryBefore) << "a factory preset was written";
            // The path must now be a regular file; a link still there means the write went through
            // it.
            EXPECT_FALSE (link.isSymbolicLink()) << "still a link: the write went through it";
            const auto saved = juce::parseXML (link);
            ASSERT_NE (saved, nullptr);
            EXPECT_EQ (saved->getChildByName ("EngineData")->getChildByName ("CommonData")->getDoubleAttribute ("MasterVolume"), -11.0);
        }
    }
}

// Shortcut is a bank that links to the whole factory folder. Save over a preset in it and Save As
// of a new preset into it must both be refused, each with one message, and neither may change any
// factory file.
TEST_F (CurrentPreset, ABankThatIsALinkToTheFactoryPresetsIsNeverWrittenAndThePlayerIsToldWhy)
{
    auto made = make ({ "Alpha", "Beta" });
    auto& p = *made;
    juce::StringArray refused;
    p.presetErrorReporter = [&refused] (const juce::String& message) { refused.add (message); };
    ASSERT_TRUE (processortest::factoryFolder().createSymbolicLink (userPresetsFolder().getChildFile ("Shortcut"), true));
    p.initializePresetsInfo();
    // The factory file list is kept to compare its size afterwards, which shows no file was added.
    const auto factoryBefore = processortest::factoryFolder().findChildFiles (juce::File::findFiles, true);
    const auto alphaBefore = processortest::factoryFolder().getChildFile ("Alpha.Velmora").loadFileAsString();

    select (p, "Alpha", "Shortcut");
    edit (p, -11.0f);
    p.performPresetMenuChoice (KRPresetHandler::saveItem, {});
    preset fresh;
    fresh.name = "Fresh";
    fresh.bank = "Shortcut";
    p.savePreset (fresh);

    // Two messages: one from the Save over Alpha, one from saving Fresh.
    ASSERT_EQ (refused.size(), 2);
    for (const auto& message : refused)
        EXPECT_TRUE (message.contains ("leads into the factory presets, which are never changed")) << message;
    EXPECT_EQ (processortest::factoryFolder().getChildFile ("Alpha.Velmora").loadFileAsString(), alphaBefore);
    EXPECT_EQ (processortest::factoryFolder().findChildFiles (juce::File::findFiles, true).size(), factoryBefore.size());
    // The edit mark stays set because the refused Save wrote nothing.
    EXPECT_TRUE (p.presetModified) << "nothing was saved";
    // Fresh must not be listed in the Shortcut bank after its refused save.
    EXPECT_EQ (p.getPresetFromAllPresets ("Fresh", "Shortcut").name, juce::String());
}
