/*
 * Checks the lists an Analog engine gives its editor, all compared exactly and in order. These are
 * the parameters driven by buttons, the parameters that show a tooltip value, and the radio-button
 * map, a multimap from a parameter identifier to one description per button. The map test trace
 * visits keys in string order and entries under each key in table order. The file also checks that
 * several identifier constants hold texts unlike their member names.
 */
#include <gtest/gtest.h>

#include "analog_engine/Analog.h"
#include "analog_engine/velmoraparameters.h"

#include <vector>

namespace
{
// One engine, built before the tests run and shared by all of them; only const queries are made on
// it, so no test changes what another sees.
const Analog listsEngine;

// Gathers the option text and button value of every entry under `key`, in the map's order for that
// key; an absent key gives an empty vector.
std::vector<std::pair<juce::String, int>> entriesOf (const KREngine::RadioButtonMap& map, const juce::String& key)
{
    std::vector<std::pair<juce::String, int>> entries;
    const auto [first, last] = map.equal_range (key);
    for (auto it = first; it != last; ++it)
        entries.emplace_back (*it->second.optionId, it->second.buttonValue);
    return entries;
}
} // namespace

TEST (AnalogEditorLists, ButtonControlledParametersAreTheTwentySwitchesAndSelectors)
{
    // StringArray equality compares element by element, so a reordered list fails as surely as a
    // missing name.
    const juce::StringArray expected {
        "Noise Enabled", "Osc1 Enabled", "LFO1 Enabled", "LFO2 Enabled", "Osc2 Enabled", "Filter2 Follow",
        "Filter1 Enabled", "Filter2 Enabled", "Amp1 Enabled", "Amp2 Enabled", "Vibrato Enabled",
        "Glissando Enabled", "Unison Enabled", "Osc1 Waveform", "Osc2 Waveform", "LFO1 Sync", "LFO2 Sync",
        "Filter1 Mode", "Filter2 Mode", "1group_Selection"
    };

    EXPECT_EQ (listsEngine.getParamsControlledByButtons(), expected);
}

TEST (AnalogEditorLists, TooltipListIsEveryOtherIdentifierInDeclarationOrder)
{
    const juce::StringArray expected {
        "Master Volume", "Voices", "Voice Priority", "Keyboard Octave", "Keyboard Semi", "Keyboard Detune",
        "Keyboard Pitch Bend Range", "Keyboard Stretch Tuning", "Keyboard Error", "Vibrato Amount",
        "Vibrato Rate", "Vibrato Delay", "Vibrato Attack", "Vibrato Error", "Vibrato MW_Amt", "Unison Voices",
        "Unison Detune", "Unison Delay", "Glissando Time", "Glissando Legato", "Glissando Mode", "Osc1 Level",
        "Osc1 Octave", "Osc1 Semi", "Osc1 Detune", "Osc1 F1_F2", "Osc1 Pitch Env Initial", "Osc1 Pitch Env Time",
        "Osc1 Pitch Mod Keyboard", "Osc1 Pitch Mod LFO1", "Osc1 Pulse Width", "Osc1 Pulse Width LFO1",
        "Osc1 Sub_Sync", "Osc1 Sub Level", "Osc1 Sync Ratio", "Osc2 Level", "Osc2 Octave", "Osc2 Semi",
        "Osc2 Detune", "Osc2 F1_F2", "Osc2 Pitch Env Initial", "Osc2 Pitch Env Time", "Osc2 Pitch Mod Keyboard",
        "Osc2 Pitch Mod LFO2", "Osc2 Pulse Width", "Osc2 Pulse Width LFO2", "Osc2 Sub_Sync", "Osc2 Sub Level",
        "Osc2 Sync Ratio", "Noise Level", "Noise Color", "Noise F1_F2", "Filter1 To F2", "Filter1 Frequency",
        "Filter1 Resonance", "Filter1 Env Slope", "Filter1 Env Legato", "Filter1 Env Free", "Filter1 Env Attack",
        "Filter1 Env Decay", "Filter1 Env Sustain", "Filter1 Env Sustain Time", "Filter1 Env Release",
        "Filter1 Env Loop", "Filter1 Env Vel_Att", "Filter1 Env Vel_Env", "Filter1 Drive",
        "Filter1 Freq Mod LFO1", "Filter1 Freq Mod Keyboard", "Filter1 Freq Mod Env", "Filter1 Res Mod LFO1",
        "Filter1 Res Mod Keyboard", "Filter1 Res Mod Env", "Filter2 Follow", "Filter2 Frequency",
        "Filter2 Resonance", "Filter2 Env Slope", "Filter2 Env Legato", "Filter2 Env Free", "Filter2 Env Attack",
        "Filter2 Env Decay", "Filter2 Env Sustain", "Filter2 Env Sustain Time", "Filter2 Env Release",
        "Filter2 Env Loop", "Filter2 Env Vel_Att", "Filter2 Env Vel_Env", "Filter2 Drive",
        "Filter2 Freq Mod LFO2", "Filter2 Freq Mod Keyboard", "Filter2 Freq Mod Env", "Filter2 Res Mod LFO2",
        "Filter2 Res Mod Keyboard", "Filter2 Res Mod Env", "Amp1 Pan", "Amp1 Level", "Amp1 Slope", "Amp1 Legato",
        "Amp1 Free", "Amp1 Attack", "Amp1 Decay", "Amp1 Sustain", "Amp1 Sustain Time", "Amp1 Release",
        "Amp1 Loop", "Amp1 Vel_Att", "Amp1 Vel_Env", "Amp1 Pan Mod LFO1", "Amp1 Pan Mod Keyboard",
        "Amp1 Pan Mod Env", "Amp1 Level Mod LFO1", "Amp1 Level Mod Keyboard", "Amp2 Pan", "Amp2 Level",
        "Amp2 Slope", "Amp2 Legato", "Amp2 Free", "Amp2 Attack", "Amp2 Decay", "Amp2 Sustain",
        "Amp2 Sustain Time", "Amp2 Release", "Amp2 Loop", "Amp2 Vel_Att", "Amp2 Vel_Env", "Amp2 Pan Mod LFO2",
        "Amp2 Pan Mod Keyboard", "Amp2 Pan Mod Env", "Amp2 Level Mod LFO2", "Amp2 Level Mod Keyboard",
        "LFO1 Sync_Hz", "LFO1 Sync_Note", "LFO1 Rate Free", "LFO1 Rate Sync", "LFO1 Waveform", "LFO1 Pulse Width",
        "LFO1 Retrig", "LFO1 Offset", "LFO1 Delay", "LFO1 Attack", "LFO2 Sync_Hz", "LFO2 Sync_Note",
        "LFO2 Rate Free", "LFO2 Rate Sync", "LFO2 Waveform", "LFO2 Pulse Width", "LFO2 Retrig", "LFO2 Offset",
        "LFO2 Delay", "LFO2 Attack"
    };

    const auto list = listsEngine.getParamsWithTooltipValue();
    // The size is checked on its own so a count mismatch shows as one number before the long list
    // comparison.
    EXPECT_EQ (list.size(), 150);
    EXPECT_EQ (list, expected);
    // Filter2 Follow is in both this list and the button list, so the two lists overlap; Filter1
    // Mode and Osc1 Enabled are only in the button list.
    EXPECT_TRUE (list.contains ("Filter2 Follow"));
    EXPECT_FALSE (list.contains ("Filter1 Mode"));
    EXPECT_FALSE (list.contains ("Osc1 Enabled"));
}

TEST (AnalogEditorLists, RadioMapVisitsKeysInStringOrderAndEntriesInTableOrder)
{
    const auto map = listsEngine.getRadioButtonMap();
    // 39 = 8 + 8 filter modes, 11 group buttons, 4 + 4 waveforms and 2 + 2 sync buttons.
    EXPECT_EQ (map.size(), 39u);

    juce::StringArray keys;
    // addIfNotAlreadyThere keeps the first sighting of each key, so the array shows the order in
    // which the multimap visits keys.
    for (const auto& [key, description] : map)
        keys.addIfNotAlreadyThere (key);

    // Keys sort by string comparison: "1group_Selection" comes before "Filter1 Mode" because the
    // digit sorts before capital letters.
    EXPECT_EQ (keys, juce::StringArray ({ "1group_Selection", "Filter1 Mode", "Filter2 Mode", "LFO1 Sync",
                                          "LFO2 Sync", "Osc1 Waveform", "Osc2 Waveform" }));

    using Entries = std::vector<std::pair<juce::String, int>>;

    // The "BP" button selects 7 and "HP" selects 3: names of the panel, values stored in presets.
    EXPECT_EQ (entriesOf (map, "Filter1 Mode"),
               (Entries {
                   { "Filter1 Mode_LP", 1 },
                   { "Filter1 Mode_BP", 7 },
                   { "Filter1 Mode_HP", 3 },
                   { "Filter1 Mode_Formant", 9 },
                   { "Filter1 Mode_LP_type2", 2 },
                   { "Filter1 Mode_BP_type2", 8 },
                   { "Filter1 Mode_HP_type2", 4 },
                   { "Filter1 Mode_Formant_type2", 10 },
               }));

    EXPECT_EQ (entriesOf (map, "Filter2 Mode").size(), 8u);

    // Noise comes last, after Vibrato, so entries under one key keep their insertion order, not
    // name order.
    EXPECT_EQ (entriesOf (map, "1group_Selection"),
               (Entries {
                   { "1group_Selection_Amp1", 1 },
                   { "1group_Selection_Amp2", 2 },
                   { "1group_Selection_Filter1", 3 },
                   { "1group_Selection_Filter2", 4 },
                   { "1group_Selection_Lfo1", 5 },
                   { "1group_Selection_Lfo2", 6 },
                   { "1group_Selection_Master", 7 },
                   { "1group_Selection_Osc1", 8 },
                   { "1group_Selection_Osc2", 9 },
                   { "1group_Selection_Vibrato", 10 },
                   { "1group_Selection_Noise", 11 },
               }));

    // These option texts use underscores throughout while the key has a space, which is why the
    // next test accepts either prefix.
    EXPECT_EQ (entriesOf (map, "Osc2 Waveform"),
               (Entries {
                   { "Osc2_Waveform_Sine", 1 },
                   { "Osc2_Waveform_Sawtooth", 2 },
                   { "Osc2_Waveform_Rect", 3 },
                   { "Osc2_Waveform_Noise", 4 },
               }));

    // The sync buttons store 0 and 1, not values from 1 as the other selectors do.
    EXPECT_EQ (entriesOf (map, "LFO2 Sync"), (Entries { { "LFO2 Sync_Hz", 0 }, { "LFO2 Sync_Note", 1 } }));
}

TEST (AnalogEditorLists, RadioMapLookupsAreExactAndEntriesUseNoOffValueOrFunctions)
{
    const auto map = listsEngine.getRadioButtonMap();

    EXPECT_EQ (map.count ("Master Volume"), 0u);
    // Lookups compare keys exactly: the right name in the wrong case finds nothing.
    EXPECT_EQ (map.count ("filter1 mode"), 0u);

    for (const auto& [key, d] : map)
    {
        SCOPED_TRACE (key.toStdString());
        ASSERT_NE (d.optionId, nullptr);
        // For key "Osc2 Waveform" the second form is "Osc2_Waveform", matching
        // "Osc2_Waveform_Sine".
        EXPECT_TRUE (d.optionId->startsWith (key) || d.optionId->startsWith (key.replaceCharacter (' ', '_')));
        EXPECT_FALSE (d.usesOffValue);
        EXPECT_EQ (d.offValue, -1);
        // Each function member must convert to false, that is, be unset, so every button compares
        // its stored value alone.
        EXPECT_FALSE (d.useValueFunctions);
        EXPECT_FALSE (d.valueFunction);
        EXPECT_FALSE (d.isOnFunction);
    }

    // The option pointers name the program-lifetime identifier objects.
    EXPECT_EQ (map.find ("Osc1 Waveform")->second.optionId, &KRAnalogParameters::Osc1_Waveform_sin);
}

TEST (AnalogEditorLists, MemberNamesWithOlderSpellingsHoldTheCurrentTexts)
{
    namespace ids = KRAnalogParameters;
    // The member names and the texts they hold differ here; code and presets see only the texts,
    // which these checks pin.
    EXPECT_EQ (ids::Unsion_Enabled, "Unison Enabled");
    EXPECT_EQ (ids::Group_Selection, "1group_Selection");
    EXPECT_EQ (ids::Group_Selection_Lfo1, "1group_Selection_Lfo1");
    // Osc1's texts keep a space after "Osc1", while Osc2's waveform texts use an underscore there.
    EXPECT_EQ (ids::Osc1_Waveform_saw, "Osc1 Waveform_Sawtooth");
    EXPECT_EQ (ids::Osc2_Waveform_rect, "Osc2_Waveform_Rect");
    EXPECT_EQ (ids::Vibrato_MW_Amt, "Vibrato MW_Amt");
    EXPECT_EQ (ids::Filter1_Mode_LP_type2, "Filter1 Mode_LP_type2");
}
