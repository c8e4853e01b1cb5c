/*
 * Tests the synth processor's saved state: the binary frame around the XML text, the round trip of
 * engine values, editor size, preset, MIDI map and macros, and how restoring treats damaged,
 * partial or unusual data. The helpers wrap getStateInformation and setStateInformation, and
 * framedBytes builds a frame around any text, so a test can save a state, edit its text and
 * restore it. Most tests restore into a fresh processor from make() and compare it with values set
 * beforehand. Some set marker values before restoring to show what a load leaves alone.
 */
#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

#include <string>

using processortest::AnalogProcessorFixture;

namespace
{
using PluginState = AnalogProcessorFixture;

juce::MemoryBlock stateOf (AnalogPluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (AnalogPluginProcessor& p, const juce::MemoryBlock& block)
{
    // The block's size is passed as an int, as setStateInformation takes it.
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** A framed state around the bytes `text`, as the framework writes it. */
juce::MemoryBlock framedBytes (const std::string& text)
{
    // Builds an 8-byte header (a marker, then a length), the text itself and a closing zero byte,
    // so a test can frame edited or malformed text the processor never wrote.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock framed (const juce::String& text)
{
    return framedBytes (text.toStdString());
}
} // namespace

TEST_F (PluginState, IsFramedAsVC2WithTheTextLengthAndATrailingZero)
{
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // At least the 8-byte header and the closing zero, plus some text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // The length is read as little-endian and counts the text only, so a length of 100 means a
    // 109-byte block with its zero byte at index 108.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    EXPECT_EQ (block.getSize(), (size_t) length + 9);
    EXPECT_EQ (bytes[8 + length], 0);

    const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <someXmlTag>"));
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "enginewrapperstate");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "EngineData");

    auto* common = xml->getChildElement (1)->getChildByName ("CommonData");
    ASSERT_NE (common, nullptr);
    // One attribute per engine parameter, 165 in all, the same count the round-trip test loops
    // over.
    EXPECT_EQ (common->getNumAttributes(), 165);
    EXPECT_EQ (common->getAttributeName (0), "MasterVolume");
    // Attributes appear in parameter-index order, so a parameter's position in the list equals its
    // index.
    EXPECT_EQ (common->getAttributeName (AnalogParam::keyboardPitchBendRange), "KeyboardPitchBendRange");
    EXPECT_EQ (common->getAttributeValue (AnalogParam::voices), "32.0");

    auto* info = xml->getChildElement (0)->getChildByName ("PresetInfo");
    ASSERT_NE (info, nullptr);
    // PresetInfo must be the last child of the state element.
    EXPECT_EQ (xml->getChildElement (0)->getChildElement (xml->getChildElement (0)->getNumChildElements() - 1), info);
}

TEST_F (PluginState, RoundTripRestoresEngineEditorPresetMapsAndMacrosButNotWheels)
{
    processor.handleAsyncUpdate(); // past the start's default preset (not in this library)

    juce::Random random (7);
    // A fixed seed gives the same 165 random engine values on every run.
    for (int i = 0; i < 165; ++i)
        processor.synthEngine.setParameterUnmapped (i, random.nextFloat());

    processor.editorWidth = 1200.0f;
    processor.editorHeight = 800.0f;
    processor.currentPresetIndex = 1;
    processor.midiMap.midiAssignments = { { 3, 74, "Filter1 Frequency" } };
    processor.midiMap.rewriteTrees();
    processor.macroMap.setMacroGroup ("Master Volume", {}, false, processor.macroMap.macroGroups[1]);
    processor.parameterMap.setMidiRange (processor.parameterMap.indexOf ("Voices"), 4.0f, 8.0f);
    // The Macro 3 range here is 0 to 64, so 0.75 reads back below as 48.
    processor.parametersById.at ("Macro 3")->setValueNotifyingHost (0.75f);
    const auto block = stateOf (processor);

    // Saving moved "Master Volume" to where macro 2 drives it.
    std::vector<float> expected;
    for (int i = 0; i < 165; ++i)
        expected.push_back (engineValue (i));

    auto other = make ({ "Alpha", "Beta" });
    // Values set on the target before restoring: the restore brings back Macro 2 as 32, while the
    // mod wheel keeps 0.5.
    other->parametersById.at ("Mod-Wheel")->setValueNotifyingHost (0.5f);
    other->parametersById.at ("Macro 2")->setValueNotifyingHost (0.25f);
    restore (*other, block);

    for (int i = 0; i < 165; ++i)
        EXPECT_EQ (other->synthEngine.getParamByIndex (i).value, expected[(size_t) i]) << i;

    // After a restore, each host-visible parameter matches the engine's unmapped value within
    // 1e-6.
    for (int i = 0; i < 165; ++i)
        EXPECT_NEAR (other->getParameters()[i]->getValue(), other->synthEngine.getParameterUnmapped (i), 1e-6) << i;

    EXPECT_EQ (other->editorWidth.load(), 1200.0f);
    EXPECT_EQ (other->editorHeight.load(), 800.0f);
    EXPECT_EQ (other->currentPresetIndex, 1);
    EXPECT_EQ (other->getPresetName(), "Beta");
    EXPECT_EQ (other->midiMap.midiAssignments, (std::vector<KRUtilities::Vector3D> { { 3, 74, "Filter1 Frequency" } }));
    EXPECT_EQ (other->macroMap.macro2Parameters, (std::vector<juce::String> { "Master Volume" }));
    const auto* voices = other->parameterMap.findRange ("Voices");
    ASSERT_NE (voices, nullptr);
    EXPECT_EQ (voices->minValue, 4.0f);
    EXPECT_EQ (voices->maxValue, 8.0f);

    EXPECT_FLOAT_EQ (other->parametersById.at ("Mod-Wheel")->getValue(), 0.5f) << "a wheel is playing, not the sound";
    EXPECT_FLOAT_EQ (other->getFloatValue ("Macro 2"), 32.0f);
    EXPECT_FLOAT_EQ (other->getFloatValue ("Macro 3"), 48.0f);
    EXPECT_FALSE (other->pendingDefaultPresetActive);
    // A restore sets the loading guard and cancels the start's pending default preset.
    EXPECT_TRUE (other->presetLoading);
}

TEST_F (PluginState, BadStateDataChangesNothing)
{
    const auto good = stateOf (processor);
    // The text without its 8-byte header and closing zero byte.
    const auto text = juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9);

    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock zeroLength (good), negativeLength (good);
    // Overwrites the second 32-bit word, the length field.
    static_cast<juce::uint32*> (zeroLength.getData())[1] = 0;
    // Read as a signed 32-bit int, this length is -16.
    static_cast<juce::uint32*> (negativeLength.getData())[1] = 0xfffffff0u;
    const juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    // A header with no text after it.
    const juce::MemoryBlock eightBytes (good.getData(), 8);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "8 bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "negative length", negativeLength },
        { "truncated text", truncated },
        { "other root", framed (text.replace ("someXmlTag", "otherTag")) },
        // The framework's parser loops for ever on the first and reads past
        // its buffer on the second.
        { "instruction then text", framed (text.replace ("<EngineData", "<?x?>a<EngineData")) },
        { "invalid UTF-8", framedBytes (text.upToFirstOccurrenceOf ("<EngineData", false, false).toStdString() + "<x a=\"\xf0") },
    };

    for (const auto& [what, block] : cases)
    {
        auto fresh = make();
        // Unmapped 0 is the bottom of the Voices range, so the engine holds 1.0; an untouched
        // value afterwards shows the load changed nothing.
        fresh->synthEngine.setParameterUnmapped (AnalogParam::voices, 0.0f);
        fresh->midiMap.midiAssignments = { { 1, 2, "Voices" } };
        fresh->editorWidth = 10.0f;
        // Recorded so the test can check that the changed-preset value flips even when the data is
        // rejected.
        const auto signal = static_cast<bool> (fresh->presetChangedValue.getValue());

        fresh->setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (fresh->synthEngine.getParamByIndex (AnalogParam::voices).value, 1.0f) << what;
        EXPECT_EQ (fresh->midiMap.midiAssignments.size(), 1u) << what;
        EXPECT_EQ (fresh->editorWidth.load(), 10.0f) << what;
        EXPECT_TRUE (fresh->pendingDefaultPresetActive) << what;
        EXPECT_TRUE (fresh->presetLoading) << what << ": the guard runs all the same";
        EXPECT_NE (static_cast<bool> (fresh->presetChangedValue.getValue()), signal) << what << ": it ends as every load does";
    }
}

TEST_F (PluginState, AStateWithoutItsStateElementLoadsItsEngineDataAndEndsAsEveryLoadDoes)
{
    processor.editorWidth = 10.0f;
    processor.midiMap.midiAssignments = { { 1, 2, "Voices" } };
    // A note is played first so the test can check that a load releases held notes.
    processor.prepareToPlay (44100.0, 32);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> buffer (2, 32);
    processor.processBlock (buffer, notes);
    ASSERT_EQ (processor.midiDispatcher->heldNotes.size(), 1);
    const auto signal = static_cast<bool> (processor.presetChangedValue.getValue());

    // Only EngineData, with no state element: the first CommonData attribute, by position, sets
    // master volume, while editor size and MIDI map have nothing to load from and stay as they
    // were.
    restore (processor, framed ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <someXmlTag><EngineData><CommonData a=\"-7\"/></EngineData></someXmlTag>"));

    EXPECT_EQ (engineValue (AnalogParam::masterVolume), -7.0f);
    EXPECT_EQ (processor.editorWidth.load(), 10.0f);
    EXPECT_EQ (processor.midiMap.midiAssignments.size(), 1u);
    EXPECT_NE (static_cast<bool> (processor.presetChangedValue.getValue()), signal) << "heard of at once";
    juce::MidiBuffer none;
    // The release of the held note shows only after the next processed block.
    processor.processBlock (buffer, none);
    EXPECT_TRUE (processor.midiDispatcher->heldNotes.empty());
}

TEST_F (PluginState, AStoredMacroPositionIsTakenOnlyAsANumberAndWithinTheMacrosRange)
{
    // Read up to the closing zero byte, which ends the text here.
    const auto text = juce::String::fromUTF8 ((const char*) stateOf (processor).getData() + 8);
    // A fresh processor saves Macro 1 at 32.0.
    const auto saved = juce::String ("<PARAM id=\"Macro 1\" value=\"32.0\"/>");
    ASSERT_TRUE (text.contains (saved));

    // Numbers are clamped to the macro range 0 to 64; anything else keeps the value set before,
    // 0.125 of 64, that is 8.
    const std::pair<const char*, float> cases[] = {
        // Numbers, brought into the range.
        { "48", 48.0f },
        { " 16.0 ", 16.0f },
        { "-5", 0.0f },
        { "1e9", 64.0f },
        // Not numbers: the macro stays where it was.
        { "nan", 8.0f },
        { "inf", 8.0f },
        { "abc", 8.0f },
        { "12abc", 8.0f },
        { "", 8.0f },
    };

    for (const auto& [stored, expected] : cases)
    {
        auto other = make();
        other->parametersById.at ("Macro 1")->setValueNotifyingHost (0.125f);
        // Only the stored Macro 1 value differs from a normal saved state.
        restore (*other, framed (text.replace (saved, "<PARAM id=\"Macro 1\" value=\"" + juce::String (stored) + "\"/>")));
        EXPECT_EQ (other->getFloatValue ("Macro 1"), expected) << stored;
    }
}

TEST_F (PluginState, ABinaryValueWithADamagedByteCountStaysTextAndTheRestIsRestored)
{
    processor.editorWidth = 1200.0f;
    const auto text = juce::String::fromUTF8 ((const char*) stateOf (processor).getData() + 8);

    // The framework's decoder would ask for about 2^64 bytes for this value.
    auto other = make();
    // The rest of the state must still load: the editor width is restored and the default preset
    // is no longer pending.
    restore (*other, framed (text.replace ("<enginewrapperstate ", "<enginewrapperstate base64:x=\"-18238.VMjLgTyQ\" ")));

    EXPECT_EQ (other->editorWidth.load(), 1200.0f);
    EXPECT_FALSE (other->pendingDefaultPresetActive);
}

TEST_F (PluginState, EngineDataIsReadByPositionClampedAndRoundedAndAnUpperCaseRootIsAccepted)
{
    struct Case
    {
        const char* attributes;
        // The engine values expected after the load; kept values are the 5 and -10 set below.
        float voices, masterVolume;
    };

    // Attribute names play no part; position 1 is "Voices" (1..32 step 1),
    // position 0 "Master Volume" (-80..6).
    const Case cases[] = {
        { "a=\"-3.5\" b=\"2.4\"", 2.0f, -3.5f },
        { "a=\"-3.5\" b=\"2.5\"", 3.0f, -3.5f },
        { "a=\"100\" b=\"999\"", 32.0f, 6.0f }, // clamped to the range
        { "a=\"nan\" b=\"7x\"", 5.0f, -10.0f }, // not numbers: kept
        { "a=\"-20\"", 5.0f, -20.0f },          // missing position: kept
    };

    for (const auto& c : cases)
    {
        // Values set before each load so a kept value can be told from a loaded one.
        processor.synthEngine.setParameterValue (AnalogParam::voices, 5.0f);
        processor.synthEngine.setParameterValue (AnalogParam::masterVolume, -10.0f);

        // Upper-case root and CommonData tags and a lower-case engineData tag, to show tag case is
        // ignored.
        const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <SOMEXMLTAG><engineData><COMMONDATA ")
                        + c.attributes + "/></engineData></SOMEXMLTAG>";
        restore (processor, framed (text));

        EXPECT_EQ (engineValue (AnalogParam::voices), c.voices) << c.attributes;
        EXPECT_EQ (engineValue (AnalogParam::masterVolume), c.masterVolume) << c.attributes;
        // Pitch-bend range sits past every attribute given, so it keeps its value of 2.0.
        EXPECT_EQ (engineValue (AnalogParam::keyboardPitchBendRange), 2.0f) << "positions past the list are kept";
    }
}

TEST_F (PluginState, AStateReadBackIsWrittenAgainUnchanged)
{
    // Settles the start first, so the saved state does not carry its pending default preset.
    processor.handleAsyncUpdate(); // the default preset is not in this library
    const auto first = stateOf (processor);

    auto second = make ({ "Alpha", "Beta" });
    restore (*second, first);
    // The second state is taken only after the restored processor's deferred update has run.
    second->handleAsyncUpdate();
    const auto again = stateOf (*second);

    // Compares only the text, leaving out the header and the closing zero byte.
    const auto text = [] (const juce::MemoryBlock& b) { return juce::String::fromUTF8 ((const char*) b.getData() + 8, (int) b.getSize() - 9); };
    EXPECT_EQ (text (again), text (first));
}

TEST_F (PluginState, ARestartNamesThePresetThatWasCurrentThoughTheLibraryIsNumberedAnew)
{
    // Saving appends a new preset at the end; the next start's scan numbers
    // it inside its bank, here the bank listed first.
    const auto user = processortest::userPresetsFolder();
    // Two presets in two bank folders, so the later scan has a bank listed first and a library to
    // renumber.
    for (const auto* path : { "User/Keys.Velmora", "Other/Solo.Velmora" })
        processortest::writeFile (user.getChildFile (path), "<?xml version=\"1.0\"?>\n<VelmoraAU><Info/><EngineData/></VelmoraAU>\n");

    auto first = createAnalogPluginProcessor();
    first->handleAsyncUpdate(); // the start's default preset is not in this library
    // The bank of the first user preset, where the saved preset will be placed.
    const auto bank = first->userPresets[0].bank;

    preset real;
    real.name = "Real";
    real.bank = bank;
    first->savePreset (real);
    ASSERT_EQ (first->getPresetName(), "Real");
    // The index the saved preset got when it was appended; the next start's scan gives it a
    // different one.
    const int savedIndex = first->currentPresetIndex;
    const auto block = stateOf (*first);

    auto second = createAnalogPluginProcessor();
    // At the saved index, the new processor's library now holds another preset, so a restore by
    // index alone would name the wrong one.
    ASSERT_NE (second->allPresets[savedIndex].name, "Real") << "numbered anew";
    restore (*second, block);
    // The preset is resolved in the deferred update, which names it and finds its bank and file.
    second->handleAsyncUpdate();

    EXPECT_EQ (second->getPresetName(), "Real");
    EXPECT_EQ (second->getPresetBank(), bank);
    EXPECT_EQ (second->selectedPresetFile, user.getChildFile (bank + "/Real.Velmora").getFullPathName());
}
