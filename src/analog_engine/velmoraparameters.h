/*
 * Declarations only: each name is an extern constant defined once outside this header, so
 * including it creates no strings and every includer shares the same objects. Engine parameters
 * run from Master_Volume to Group_Selection in table order, and a selector's option identifiers
 * sit directly under that selector. Option identifiers are not table entries, so skip them when
 * you count table positions. For example, Osc1_Waveform is followed by four options, and the next
 * table entry after it is Osc1_Octave. The page-selector sections come last and are not table
 * entries either.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The synth's identifier strings.

    Parameter identifiers are the texts by which the processor, the parameter
    tree, preset files and the engine data address engine parameters; they equal
    the names of the engine's parameter table, in table order. Option identifiers
    name the editor's radio buttons of the selector parameters, and section
    identifiers the buttons of the display-page selector.

    Stored presets and layouts depend on every text here, spelling included:
    never change one. A member's name is its text with spaces replaced by "_",
    except where an older spelling is kept ("Unsion_Enabled", the
    "Group_Selection" family and the waveform options' short names).

    The strings are static objects: they exist before main() and are only read
    afterwards, so any thread may copy them. Do not read them from another
    translation unit's static initialisers.
*/
namespace KRAnalogParameters
{
// Parameter identifiers, in engine-table order, each followed by its options.
extern const juce::String Master_Volume;
// Voices through Keyboard_Error have no page of their own among the section identifiers below, and
// neither do the unison and glissando groups.
extern const juce::String Voices;
extern const juce::String Voice_Priority;
extern const juce::String Keyboard_Octave;
extern const juce::String Keyboard_Semi;
extern const juce::String Keyboard_Detune;
extern const juce::String Keyboard_Pitch_Bend_Range;
extern const juce::String Keyboard_Stretch_Tuning;
extern const juce::String Keyboard_Error;
// Vibrato_MW_Amt closes the vibrato group. The vibrato page is Group_Selection_Vibrato.
extern const juce::String Vibrato_Enabled;
extern const juce::String Vibrato_Amount;
extern const juce::String Vibrato_Rate;
extern const juce::String Vibrato_Delay;
extern const juce::String Vibrato_Attack;
extern const juce::String Vibrato_Error;
extern const juce::String Vibrato_MW_Amt;
// This group's member names differ in spelling, so a search for "Unison_" misses its enable
// switch, and a search for "Unsion_" finds only that switch.
extern const juce::String Unsion_Enabled;
extern const juce::String Unison_Voices;
extern const juce::String Unison_Detune;
extern const juce::String Unison_Delay;
// Glissando_Mode has no option identifiers under it, unlike Osc1_Waveform or Filter1_Mode.
extern const juce::String Glissando_Enabled;
extern const juce::String Glissando_Time;
extern const juce::String Glissando_Legato;
extern const juce::String Glissando_Mode;
// Osc1 and Osc2 have the same twenty members in the same order, with option identifiers included.
// Only the LFO in the two modulation names differs.
extern const juce::String Osc1_Enabled;
extern const juce::String Osc1_Level;
extern const juce::String Osc1_Waveform;
// The four waveform options of oscillator 1. They are separate from Osc2's set and from the Noise
// group's parameters, even though one option is also named noise.
extern const juce::String Osc1_Waveform_sin;
extern const juce::String Osc1_Waveform_saw;
extern const juce::String Osc1_Waveform_rect;
extern const juce::String Osc1_Waveform_noise;
extern const juce::String Osc1_Octave;
extern const juce::String Osc1_Semi;
extern const juce::String Osc1_Detune;
extern const juce::String Osc1_F1_F2;
extern const juce::String Osc1_Pitch_Env_Initial;
extern const juce::String Osc1_Pitch_Env_Time;
extern const juce::String Osc1_Pitch_Mod_Keyboard;
// Oscillator 1's LFO modulation names refer to LFO1 only, here and in Osc1_Pulse_Width_LFO1.
extern const juce::String Osc1_Pitch_Mod_LFO1;
extern const juce::String Osc1_Pulse_Width;
extern const juce::String Osc1_Pulse_Width_LFO1;
extern const juce::String Osc1_Sub_Sync;
extern const juce::String Osc1_Sub_Level;
extern const juce::String Osc1_Sync_Ratio;
// The Osc2 block mirrors Osc1. Its LFO-bound members name LFO2.
extern const juce::String Osc2_Enabled;
extern const juce::String Osc2_Level;
extern const juce::String Osc2_Waveform;
extern const juce::String Osc2_Waveform_sin;
extern const juce::String Osc2_Waveform_saw;
extern const juce::String Osc2_Waveform_rect;
extern const juce::String Osc2_Waveform_noise;
extern const juce::String Osc2_Octave;
extern const juce::String Osc2_Semi;
extern const juce::String Osc2_Detune;
extern const juce::String Osc2_F1_F2;
extern const juce::String Osc2_Pitch_Env_Initial;
extern const juce::String Osc2_Pitch_Env_Time;
extern const juce::String Osc2_Pitch_Mod_Keyboard;
extern const juce::String Osc2_Pitch_Mod_LFO2;
extern const juce::String Osc2_Pulse_Width;
extern const juce::String Osc2_Pulse_Width_LFO2;
extern const juce::String Osc2_Sub_Sync;
extern const juce::String Osc2_Sub_Level;
extern const juce::String Osc2_Sync_Ratio;
// The Noise group has four parameters and no option identifiers. Its page is
// Group_Selection_Noise.
extern const juce::String Noise_Enabled;
extern const juce::String Noise_Level;
extern const juce::String Noise_Color;
extern const juce::String Noise_F1_F2;
// Filter1 and Filter2 have the same layout, member for member, except for their fourth-place
// parameter (Filter1_To_F2 versus Filter2_Follow) and the LFO named in their modulation members.
extern const juce::String Filter1_Enabled;
extern const juce::String Filter1_Mode;
// Eight mode options: four names, then the same four with the "_type2" suffix. Filter2_Mode has an
// identical list under it.
extern const juce::String Filter1_Mode_LP;
extern const juce::String Filter1_Mode_BP;
extern const juce::String Filter1_Mode_HP;
extern const juce::String Filter1_Mode_Formant;
extern const juce::String Filter1_Mode_LP_type2;
extern const juce::String Filter1_Mode_BP_type2;
extern const juce::String Filter1_Mode_HP_type2;
extern const juce::String Filter1_Mode_Formant_type2;
// This is the member Filter2 does not have. Filter2 has Filter2_Follow in its place.
extern const juce::String Filter1_To_F2;
extern const juce::String Filter1_Frequency;
extern const juce::String Filter1_Resonance;
extern const juce::String Filter1_Env_Slope;
extern const juce::String Filter1_Env_Legato;
extern const juce::String Filter1_Env_Free;
extern const juce::String Filter1_Env_Attack;
extern const juce::String Filter1_Env_Decay;
extern const juce::String Filter1_Env_Sustain;
extern const juce::String Filter1_Env_Sustain_Time;
extern const juce::String Filter1_Env_Release;
extern const juce::String Filter1_Env_Loop;
extern const juce::String Filter1_Env_Vel_Att;
extern const juce::String Filter1_Env_Vel_Env;
extern const juce::String Filter1_Drive;
extern const juce::String Filter1_Freq_Mod_LFO1;
extern const juce::String Filter1_Freq_Mod_Keyboard;
extern const juce::String Filter1_Freq_Mod_Env;
extern const juce::String Filter1_Res_Mod_LFO1;
extern const juce::String Filter1_Res_Mod_Keyboard;
extern const juce::String Filter1_Res_Mod_Env;
// Filter2's modulation members name LFO2, just as Osc2's do.
extern const juce::String Filter2_Enabled;
extern const juce::String Filter2_Mode;
extern const juce::String Filter2_Mode_LP;
extern const juce::String Filter2_Mode_BP;
extern const juce::String Filter2_Mode_HP;
extern const juce::String Filter2_Mode_Formant;
extern const juce::String Filter2_Mode_LP_type2;
extern const juce::String Filter2_Mode_BP_type2;
extern const juce::String Filter2_Mode_HP_type2;
extern const juce::String Filter2_Mode_Formant_type2;
extern const juce::String Filter2_Follow;
extern const juce::String Filter2_Frequency;
extern const juce::String Filter2_Resonance;
extern const juce::String Filter2_Env_Slope;
extern const juce::String Filter2_Env_Legato;
extern const juce::String Filter2_Env_Free;
extern const juce::String Filter2_Env_Attack;
extern const juce::String Filter2_Env_Decay;
extern const juce::String Filter2_Env_Sustain;
extern const juce::String Filter2_Env_Sustain_Time;
extern const juce::String Filter2_Env_Release;
extern const juce::String Filter2_Env_Loop;
extern const juce::String Filter2_Env_Vel_Att;
extern const juce::String Filter2_Env_Vel_Env;
extern const juce::String Filter2_Drive;
extern const juce::String Filter2_Freq_Mod_LFO2;
extern const juce::String Filter2_Freq_Mod_Keyboard;
extern const juce::String Filter2_Freq_Mod_Env;
extern const juce::String Filter2_Res_Mod_LFO2;
extern const juce::String Filter2_Res_Mod_Keyboard;
extern const juce::String Filter2_Res_Mod_Env;
// Amp1 and Amp2 have the same nineteen members. Their envelope members have no "Env" in their
// names, unlike the filters' members.
extern const juce::String Amp1_Enabled;
extern const juce::String Amp1_Pan;
extern const juce::String Amp1_Level;
extern const juce::String Amp1_Slope;
extern const juce::String Amp1_Legato;
extern const juce::String Amp1_Free;
extern const juce::String Amp1_Attack;
extern const juce::String Amp1_Decay;
extern const juce::String Amp1_Sustain;
extern const juce::String Amp1_Sustain_Time;
extern const juce::String Amp1_Release;
extern const juce::String Amp1_Loop;
extern const juce::String Amp1_Vel_Att;
extern const juce::String Amp1_Vel_Env;
extern const juce::String Amp1_Pan_Mod_LFO1;
extern const juce::String Amp1_Pan_Mod_Keyboard;
extern const juce::String Amp1_Pan_Mod_Env;
// Level modulation has LFO and keyboard members but no "_Env" member, whereas the pan modulation
// above has all three.
extern const juce::String Amp1_Level_Mod_LFO1;
extern const juce::String Amp1_Level_Mod_Keyboard;
// The Amp2 block mirrors Amp1, with LFO2 in place of LFO1.
extern const juce::String Amp2_Enabled;
extern const juce::String Amp2_Pan;
extern const juce::String Amp2_Level;
extern const juce::String Amp2_Slope;
extern const juce::String Amp2_Legato;
extern const juce::String Amp2_Free;
extern const juce::String Amp2_Attack;
extern const juce::String Amp2_Decay;
extern const juce::String Amp2_Sustain;
extern const juce::String Amp2_Sustain_Time;
extern const juce::String Amp2_Release;
extern const juce::String Amp2_Loop;
extern const juce::String Amp2_Vel_Att;
extern const juce::String Amp2_Vel_Env;
extern const juce::String Amp2_Pan_Mod_LFO2;
extern const juce::String Amp2_Pan_Mod_Keyboard;
extern const juce::String Amp2_Pan_Mod_Env;
extern const juce::String Amp2_Level_Mod_LFO2;
extern const juce::String Amp2_Level_Mod_Keyboard;
// LFO1 and LFO2 have the same twelve members. Both have a free rate and a sync rate beside their
// sync members.
extern const juce::String LFO1_Enabled;
extern const juce::String LFO1_Sync;
extern const juce::String LFO1_Sync_Hz;
extern const juce::String LFO1_Sync_Note;
extern const juce::String LFO1_Rate_Free;
extern const juce::String LFO1_Rate_Sync;
// No option identifiers follow the LFO waveform selectors, unlike the oscillator waveforms.
extern const juce::String LFO1_Waveform;
extern const juce::String LFO1_Pulse_Width;
extern const juce::String LFO1_Retrig;
extern const juce::String LFO1_Offset;
extern const juce::String LFO1_Delay;
extern const juce::String LFO1_Attack;
// The LFO2 block mirrors LFO1.
extern const juce::String LFO2_Enabled;
extern const juce::String LFO2_Sync;
extern const juce::String LFO2_Sync_Hz;
extern const juce::String LFO2_Sync_Note;
extern const juce::String LFO2_Rate_Free;
extern const juce::String LFO2_Rate_Sync;
extern const juce::String LFO2_Waveform;
extern const juce::String LFO2_Pulse_Width;
extern const juce::String LFO2_Retrig;
extern const juce::String LFO2_Offset;
extern const juce::String LFO2_Delay;
extern const juce::String LFO2_Attack;
// Group_Selection is the last entry of the engine table. Its section identifiers follow it as a
// separate list.
extern const juce::String Group_Selection;

// Section identifiers of the display-page selector.
extern const juce::String Group_Selection_Master;
// Eleven sections in all, Group_Selection_Master included. Master comes first, then sound sources,
// filters, amps and LFOs, and Vibrato and Noise come last.
extern const juce::String Group_Selection_Osc1;
extern const juce::String Group_Selection_Osc2;
extern const juce::String Group_Selection_Filter1;
extern const juce::String Group_Selection_Filter2;
extern const juce::String Group_Selection_Amp1;
extern const juce::String Group_Selection_Amp2;
// The section names spell "Lfo" in mixed case, while the parameter identifiers use "LFO". Keep
// each as it is when you look one up by name.
extern const juce::String Group_Selection_Lfo1;
extern const juce::String Group_Selection_Lfo2;
// Vibrato and Noise come after the LFOs here, although their parameters appear in a different
// place in the table order above.
extern const juce::String Group_Selection_Vibrato;
extern const juce::String Group_Selection_Noise;
} // namespace KRAnalogParameters
