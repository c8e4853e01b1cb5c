/*
 * Tests the processor's preset saving, overwriting and loading through the fixture's processor,
 * reading back the files it writes under the user presets folder. Each test calls savePreset,
 * overwritePreset or loadPreset, then checks the XML on disk, the preset lists and bank map,
 * presetModified, and the fixture's errors list. The bool presetChangedValue flips on each change,
 * so tests read it before a call and compare it afterwards. Notes held by a load are checked again
 * after runBlock, because they are released only when an audio block runs.
 */
#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"
#include "support/PumpUntil.h"
#include "support/ScopedFileSizeLimit.h"

using processortest::AnalogProcessorFixture;
using processortest::userPresetsFolder;
using processortest::writeFile;

namespace
{
struct PresetFiles : AnalogProcessorFixture
{
    // Builds a user preset record whose filePath is the bank folder plus the name with a .Velmora
    // extension, so the record and the file it names always agree.
    preset userRecord (const juce::String& name, const juce::String& bank)
    {
        preset p;
        p.name = name;
        p.bank = bank;
        p.category = "User";
        p.designer = "Tester";
        p.filePath = userPresetsFolder().getChildFile (bank).getChildFile (name + ".Velmora").getFullPathName();
        return p;
    }

    // presetChangedValue is read as a bool that flips on each change, so only a comparison with an
    // earlier reading shows whether a change was announced.
    bool signal() { return static_cast<bool> (processor.presetChangedValue.getValue()); }

    // Runs one empty 32-sample stereo block, which gives the audio side the chance to carry out
    // pending work such as releasing notes after a load.
    void runBlock()
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

// Returns the child tag names in document order, so comparisons against it check both which
// elements exist and their order.
juce::StringArray childTags (const juce::XmlElement& e)
{
    juce::StringArray tags;
    for (auto* child : e.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}
} // namespace

TEST_F (PresetFiles, SavingWritesInfoStateAndEngineDataIntoTheBankAndRegistersTheRecordOnce)
{
    processor.presetModified = true;
    const auto before = signal();
    processor.savePreset (userRecord ("Bass", "User"));

    const auto file = userPresetsFolder().getChildFile ("User/Bass.Velmora");
    ASSERT_TRUE (file.existsAsFile());
    // Checks the exact byte prefix, including the CRLF after the declaration, rather than only
    // that the file parses.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelmoraAU");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    // Exactly these three children, in this order, with no attributes on the root.
    EXPECT_EQ (childTags (*xml), juce::StringArray ({ "Info", "enginewrapperstate", "EngineData" }));
    EXPECT_EQ (xml->getChildByName ("Info")->getStringAttribute ("Designer"), "Tester");

    auto* state = xml->getChildByName ("enginewrapperstate");
    EXPECT_EQ (state->getChildByName ("PresetInfo"), nullptr);
    EXPECT_FALSE (state->hasAttribute ("windowWidth"));
    const auto tags = childTags (*state);
    // The state's children are read by position: Macro1Parameters must come after exactly 171
    // earlier children, and ParamMacroMaxesTree must be the last.
    EXPECT_EQ (tags.indexOf ("Macro1Parameters"), 171) << "after the 171 parameters";
    EXPECT_EQ (tags[tags.size() - 1], "ParamMacroMaxesTree");

    EXPECT_EQ (processor.userPresets.size(), 1);
    // With one user preset, allPresets holds three entries, and the saved record becomes current
    // at index 2, the last of them.
    EXPECT_EQ (processor.allPresets.size(), 3);
    EXPECT_EQ (processor.currentPresetIndex, 2);
    EXPECT_FALSE (processor.presetModified);
    // Saving announces a change by flipping the signal and clears presetModified.
    EXPECT_NE (signal(), before);

    // Saving the same name and bank again rewrites the file in place: the counts, the name list
    // and the bank's entry stay at one.
    processor.savePreset (userRecord ("Bass", "User"));
    EXPECT_EQ (processor.userPresets.size(), 1);
    EXPECT_EQ (processor.allPresets.size(), 3);
    EXPECT_EQ (processor.userPresetNames, juce::StringArray ({ "Bass" }));
    EXPECT_EQ (processor.bankMap["User"].size(), 1);

    // A bank that does not exist yet is created as a folder and gets its own bankMap entry.
    processor.savePreset (userRecord ("Lead", "New Bank"));
    EXPECT_EQ (processor.bankMap["New Bank"].size(), 1);
    EXPECT_TRUE (userPresetsFolder().getChildFile ("New Bank/Lead.Velmora").existsAsFile());
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
}

TEST_F (PresetFiles, NamesThatCannotNameAFileInsideTheBankAreRefusedWithAMessage)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "User" }, { "../Escape", "User" }, { "Bass", "" }, { "Bass", ".." }, { "Bass", "a/b" }, { ".hidden", "User" },
        // The library reads a preset's name back trimmed, so these would be
        // saved and then never listed again.
        // clang-format off
        { "   ", "User" }, { " .hidden", "User" }, { " ~home", "User" },
        // Invisible formatting characters.
        { "Pad\xe2\x80\x8b", "User" }, { "\xe2\x80\xae" "exe.daP", "User" },
        // clang-format on
    };

    // Each refused case must produce exactly one error, add no user preset and leave the signal
    // unflipped, so nothing looks changed.
    for (const auto& [name, bank] : cases)
    {
        // Cleared on each pass so every case's single error is counted on its own.
        errors.clear();
        const auto signalBefore = signal();
        processor.savePreset (userRecord (juce::String::fromUTF8 (name), juce::String::fromUTF8 (bank)));

        EXPECT_EQ (errors.size(), 1) << name << " in " << bank;
        EXPECT_TRUE (processor.userPresets.isEmpty());
        EXPECT_EQ (signal(), signalBefore);
    }

    juce::Array<juce::File> written;
    // Searches recursively from the parent of the user folder, so a file written outside the bank
    // by a name such as "../Escape" would also be found.
    userPresetsFolder().getParentDirectory().findChildFiles (written, juce::File::findFiles, true, "*.Velmora");
    EXPECT_TRUE (written.isEmpty());
}

TEST_F (PresetFiles, NamesAreSavedTrimmedComposedAndOnceWhateverFormTheyCameIn)
{
    const auto bank = userPresetsFolder().getChildFile ("User");
    const auto composed = juce::String::fromUTF8 ("Caf\xc3\xa9");
    const auto decomposed = juce::String::fromUTF8 ("Cafe\xcc\x81");
    // A file whose name has a leading space, written before listing, so that it is listed under
    // its trimmed name, Bass.
    writeFile (bank.getChildFile (" Bass.Velmora"), "<VelmoraAU/>"); // from an earlier version
    processor.initializePresetsInfo();                               // and listed at the start

    for (const auto& name : { juce::String (" Lead"), juce::String ("Lead "), decomposed, composed, juce::String ("Bass") })
        processor.savePreset (userRecord (name, "User"));

    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
    // The five saves give three names: both padded forms of Lead trim to one, the decomposed and
    // composed forms end up as the composed one, and Bass matches the listed file.
    EXPECT_EQ (processor.userPresetNames, juce::StringArray ("Bass", "Lead", composed));

    juce::StringArray files;
    for (const auto& f : bank.findChildFiles (juce::File::findFiles, false))
        files.add (f.getFileName());
    // A case-sensitive sort, so the name with a leading space comes first.
    files.sort (false);
    EXPECT_EQ (files, juce::StringArray (" Bass.Velmora", composed + ".Velmora", "Lead.Velmora"));
    // The original file held only an empty root; finding EngineData in it shows that saving "Bass"
    // rewrote the existing file under its old name.
    EXPECT_NE (juce::parseXML (bank.getChildFile (" Bass.Velmora"))->getChildByName ("EngineData"), nullptr)
        << "the file listed as Bass was replaced, not joined by a second one";
}

TEST_F (PresetFiles, ANameTooLongForAFileIsRefusedSayingSo)
{
    // 240 characters plus the 8-character extension make a 248-character file name, which is
    // refused; 233 plus 8 make 241, which is accepted.
    processor.savePreset (userRecord (juce::String::repeatedString ("n", 240), "User"));

    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains ("too long")) << errors[0];
    EXPECT_TRUE (processor.userPresets.isEmpty());

    errors.clear();
    processor.savePreset (userRecord (juce::String::repeatedString ("n", 233), "User"));
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
}

TEST_F (PresetFiles, OverwriteRewritesTheCurrentUserPresetAlsoRightAfterSavingItAndRefusesAFactoryPreset)
{
    // Playing a factory preset, then saving the sound as a new preset: the new
    // one is current, and "overwrite" rewrites it at once, editor open or not.
    processor.currentPresetIndex = 0;
    // Saving while a factory preset is current makes the new user preset current, which the name
    // check confirms.
    processor.savePreset (userRecord ("Pad", "User"));
    const auto file = userPresetsFolder().getChildFile ("User/Pad.Velmora");
    ASSERT_EQ (processor.getPresetName(), "Pad");

    // Any open editor; the processor knows only that there is one.
    processor.makeEditor = [] (AnalogPluginProcessor& p) { return std::make_unique<juce::GenericAudioProcessorEditor> (p); };

    for (const bool withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "with an editor" : "without an editor");
        // The editor is owned here, so it must still exist when editorBeingDeleted is called at
        // the end of the pass.
        const std::unique_ptr<juce::AudioProcessorEditor> editor (withEditor ? processor.createEditorIfNeeded() : nullptr);
        ASSERT_EQ (editor != nullptr, withEditor);
        errors.clear();

        // Replacing the content with "old" means only a real rewrite can make the file parse
        // again.
        file.replaceWithText ("old");
        processor.presetModified = true;
        processor.overwritePreset();
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
        EXPECT_FALSE (processor.presetModified);
        EXPECT_NE (juce::parseXML (file), nullptr);
        EXPECT_EQ (processor.userPresets.size(), 1);

        // A factory preset is current: nothing is written, the player is told.
        processor.currentPresetIndex = 0;
        processor.presetModified = true;
        processor.overwritePreset();
        EXPECT_EQ (errors.size(), 1);
        EXPECT_TRUE (processor.presetModified);
        EXPECT_FALSE (userPresetsFolder().getChildFile ("Alpha.Velmora").exists());
        // Restores the saved user preset as current for the next pass.
        processor.currentPresetIndex = 2;

        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get()); // as a host does before it deletes its editor
    }
}

TEST_F (PresetFiles, LoadingRestoresEngineMapsAndMacrosKeepsWheelsAndReleasesNotesAtTheNextBlock)
{
    processor.synthEngine.setParameterValue (AnalogParam::voices, 7.0f);
    processor.midiMap.midiAssignments = { { 2, 30, "Voices" } };
    processor.midiMap.rewriteTrees();
    processor.savePreset (userRecord ("Keys", "User"));

    processor.synthEngine.setParameterValue (AnalogParam::voices, 20.0f);
    processor.midiMap.midiAssignments.clear();
    processor.midiMap.rewriteTrees();
    // Changes made after saving: the wheel and the macro are then compared after loading to see
    // which of them the load resets.
    processor.parametersById.at ("Mod-Wheel")->setValueNotifyingHost (0.5f);
    processor.parametersById.at ("Macro 1")->setValueNotifyingHost (1.0f);

    processor.prepareToPlay (44100.0, 32);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> buffer (2, 32);
    processor.processBlock (buffer, notes);
    // One held note, so the test can see whether the load releases it.
    ASSERT_EQ (processor.midiDispatcher->heldNotes.size(), 1);

    const auto before = signal();
    processor.loadPreset (userPresetsFolder().getChildFile ("User/Keys.Velmora").getFullPathName());

    EXPECT_EQ (engineValue (AnalogParam::voices), 7.0f);
    EXPECT_NEAR (processor.getFloatValue ("Voices"), 7.0f, 1e-4);
    EXPECT_EQ (processor.midiMap.midiAssignments, (std::vector<KRUtilities::Vector3D> { { 2, 30, "Voices" } }));
    EXPECT_FLOAT_EQ (processor.parametersById.at ("Mod-Wheel")->getValue(), 0.5f) << "a wheel is playing, not the sound";
    // The macro returns to the value stored in the file, while the wheel keeps the value set after
    // saving.
    EXPECT_FLOAT_EQ (processor.getFloatValue ("Macro 1"), 32.0f) << "where it was saved";
    EXPECT_NE (signal(), before);
    // presetLoading stays set until the message loop has finished the load; pumpUntil below waits
    // for it to clear.
    EXPECT_TRUE (processor.presetLoading);

    EXPECT_EQ (processor.midiDispatcher->heldNotes.size(), 1) << "released by the audio thread";
    runBlock();
    EXPECT_TRUE (processor.midiDispatcher->heldNotes.empty());

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! processor.presetLoading; }));
    EXPECT_FALSE (processor.presetModified) << "a clean load never shows as modified";
}

TEST_F (PresetFiles, TagsAreMatchedIgnoringCaseAndAnyRootIsAccepted)
{
    const auto file = writeFile (userPresetsFolder().getChildFile ("User/Odd.Velmora"),
                                 "<?xml version=\"1.0\"?><Other><ENGINEDATA><commondata a=\"-12\" b=\"9\"/></ENGINEDATA></Other>");
    processor.loadPreset (file.getFullPathName());
    // The lower-case commondata inside an upper-case ENGINEDATA under a root named Other is still
    // read, with a setting masterVolume and b setting voices.
    EXPECT_EQ (engineValue (AnalogParam::masterVolume), -12.0f);
    EXPECT_EQ (engineValue (AnalogParam::voices), 9.0f);
}

TEST_F (PresetFiles, BadFilesLoadNothingOfWhatTheyLack)
{
    const auto folder = userPresetsFolder().getChildFile ("Bad");
    const auto noState = writeFile (folder.getChildFile ("NoState.Velmora"),
                                    "<VelmoraAU><EngineData><CommonData a=\"-7\"/></EngineData></VelmoraAU>");
    const auto noEngine = writeFile (folder.getChildFile ("NoEngine.Velmora"),
                                     "<VelmoraAU><enginewrapperstate><MidiCCs/></enginewrapperstate></VelmoraAU>");
    const auto notXml = writeFile (folder.getChildFile ("NotXml.Velmora"), "this is not < xml");
    // The framework's parser would loop for ever on this one.
    const auto hanging = writeFile (folder.getChildFile ("Hanging.Velmora"),
                                    "<VelmoraAU><?x?>a<EngineData><CommonData a=\"-7\"/></EngineData></VelmoraAU>");
    const auto otherKind = writeFile (folder.getChildFile ("OtherKind.Velmora"), "<html><body><p>a page</p></body></html>");
    // The framework's decoder would ask for about 2^64 bytes for the binary value.
    const auto badBinary = writeFile (folder.getChildFile ("BadBinary.Velmora"),
                                      "<VelmoraAU><enginewrapperstate base64:x=\"-18238.VMjLgTyQ\"><MidiCCs/></enginewrapperstate>"
                                      "<EngineData><CommonData a=\"-7\"/></EngineData></VelmoraAU>");

    // One expected outcome per file: the master volume after the load, whether the MIDI map ends
    // up empty, and whether the held note is released.
    struct Case
    {
        const char* what;
        juce::String path;
        float masterVolume;
        bool mapsLoaded;
        bool loads; // false: nothing of the file could be read
    };

    // Cases that read nothing keep the -1 volume and the one MIDI assignment set in each pass;
    // cases that read a state element empty the map.
    const Case cases[] = {
        { "missing", folder.getChildFile ("Missing.Velmora").getFullPathName(), -1.0f, false, false },
        { "empty path", {}, -1.0f, false, false },
        { "a folder", folder.getFullPathName(), -1.0f, false, false },
        { "not XML", notXml.getFullPathName(), -1.0f, false, false },
        { "damaged", hanging.getFullPathName(), -1.0f, false, false },
        { "an XML document of another kind", otherKind.getFullPathName(), -1.0f, false, false },
        { "no state element", noState.getFullPathName(), -7.0f, false, true },
        { "no EngineData", noEngine.getFullPathName(), -1.0f, true, true },
        { "a binary value with a negative byte count", badBinary.getFullPathName(), -7.0f, true, true },
    };

    // Prepared once, so each pass can hold a note through processBlock.
    processor.prepareToPlay (44100.0, 32);

    for (const auto& c : cases)
    {
        // Resets the volume, the MIDI map and a held note before each load, so every case starts
        // from the same known state.
        processor.synthEngine.setParameterValue (AnalogParam::masterVolume, -1.0f);
        processor.midiMap.midiAssignments = { { 1, 5, "Voices" } };
        processor.midiMap.rewriteTrees();
        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        juce::AudioBuffer<float> buffer (2, 32);
        processor.processBlock (buffer, notes);
        ASSERT_EQ (processor.midiDispatcher->heldNotes.size(), 1) << c.what;
        const auto before = signal();

        processor.loadPreset (c.path);

        EXPECT_EQ (engineValue (AnalogParam::masterVolume), c.masterVolume) << c.what;
        // mapsLoaded is true exactly when the assignment set just before the load was cleared.
        EXPECT_EQ (processor.midiMap.midiAssignments.empty(), c.mapsLoaded) << c.what << ": a state without MIDI trees empties the map";

        // Whatever the file lacks, a load that read it ends as every load
        // does; one that read nothing changes nothing but the name.
        EXPECT_NE (signal(), before) << c.what << ": the preset strip hears of it at once";
        runBlock();
        // Only a load that read something releases the held note on the next block, even when that
        // load reported an error.
        EXPECT_EQ (processor.midiDispatcher->heldNotes.empty(), c.loads) << c.what << ": the held note is released only by a load";
    }
}

TEST_F (PresetFiles, AFailedWriteIsReportedAndLeavesListsAndFlagsAsTheyWere)
{
    // A plain file where the bank folder should be makes creating the folder fail.
    writeFile (userPresetsFolder().getChildFile ("Blocked"), "a file where the bank folder should be");
    processor.presetModified = true;
    const auto before = signal();
    const auto index = processor.currentPresetIndex;

    processor.savePreset (userRecord ("Bass", "Blocked"));

    // A failed write reports one error and leaves presetModified, the signal, the current index,
    // the lists and the bank map exactly as they were.
    EXPECT_EQ (errors.size(), 1);
    EXPECT_TRUE (processor.presetModified);
    EXPECT_EQ (signal(), before);
    EXPECT_EQ (processor.currentPresetIndex, index);
    EXPECT_TRUE (processor.userPresets.isEmpty());
    EXPECT_TRUE (processor.userPresetNames.isEmpty());
    EXPECT_FALSE (processor.bankMap.contains ("Blocked"));
}

TEST_F (PresetFiles, OverwritingOnANearlyFullDiskKeepsTheOldFileAndTellsThePlayer)
{
    processor.savePreset (userRecord ("Pad", "User"));
    const auto file = userPresetsFolder().getChildFile ("User/Pad.Velmora");
    const auto saved = file.loadFileAsString();
    // The saved file must be larger than the limit used below, or the overwrite could not run out
    // of space.
    ASSERT_GT (saved.getNumBytesAsUTF8(), 4096u);

    processor.presetModified = true;
    {
        // The limit applies only inside this scope, so the file is read back afterwards without
        // it.
        testsupport::ScopedFileSizeLimit nearlyFull (4096);
        processor.overwritePreset();
    }

    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains ("the disk is full")) << errors[0];
    EXPECT_TRUE (processor.presetModified);
    // The old file is unchanged byte for byte, so the failed overwrite did not cut it short.
    EXPECT_EQ (file.loadFileAsString(), saved);
}
