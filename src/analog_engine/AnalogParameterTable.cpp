/*
 * Keeps the analog engine's parameters: a constexpr table of rows giving each parameter's
 * identifier, range, default, step and curve, plus per-index atomics for the current plain value,
 * its normalised form and a changed flag. setValue and setNormalisedValue convert between the two
 * forms through the row's curve, snap to the step and clamp to the range. They then hand both
 * numbers to store, which raises the flag on a real change and records it in lastChangedParameter
 * as one index or as "several". takeChanges resets that record and moves the matching flags into a
 * caller's array, clearing them; isChangePending only peeks. The constructor loads every default
 * with all flags clear.
 */
#include "analog_engine/AnalogParameterTable.h"

#include "analog_engine/velmoraparameters.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace ids = KRAnalogParameters;
using Row = AnalogParameterTable::Row;

/* The sound model. Presets, the plug-in state and the host parameters address
   these rows by identifier, and stored values are in the units given here, so
   no row may change. Times are in milliseconds, levels in decibels; the limits
   are the floats nearest to the decimals written (0.3, 0.1, 0.9). "Unison
   Voices" runs 2..4 in steps of 2, so it only takes 2 and 4. The amplifier
   levels start at -41 dB, their off position. The last row is the editor's
   visible display page, kept here so presets remember it; the render never
   reads it. */
constexpr std::array<Row, AnalogParam::count> parameterRows { {
    //  index                                identifier                         min        max    default  step curve
    // clang-format off
    { AnalogParam::masterVolume,           &ids::Master_Volume,              -80.0f,     6.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::voices,                 &ids::Voices,                       1.0f,    32.0f,   32.0f, 1.0f, 0 },
    { AnalogParam::voicePriority,          &ids::Voice_Priority,               1.0f,     3.0f,    3.0f, 1.0f, 0 },
    { AnalogParam::keyboardOctave,         &ids::Keyboard_Octave,             -3.0f,     3.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::keyboardSemi,           &ids::Keyboard_Semi,              -12.0f,    12.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::keyboardDetune,         &ids::Keyboard_Detune,             -0.5f,     0.5f,    0.0f, 0.0f, 0 },
    { AnalogParam::keyboardPitchBendRange, &ids::Keyboard_Pitch_Bend_Range,    0.0f,    12.0f,    2.0f, 0.0f, 0 },
    { AnalogParam::keyboardStretchTuning,  &ids::Keyboard_Stretch_Tuning,    -10.0f,    10.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::keyboardError,          &ids::Keyboard_Error,               0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::vibratoEnabled,         &ids::Vibrato_Enabled,              0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::vibratoAmount,          &ids::Vibrato_Amount,               0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::vibratoRate,            &ids::Vibrato_Rate,                 0.3f,    10.0f,    5.1f, 0.0f, 0 },
    { AnalogParam::vibratoDelay,           &ids::Vibrato_Delay,                0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::vibratoAttack,          &ids::Vibrato_Attack,               0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::vibratoError,           &ids::Vibrato_Error,                0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::vibratoMWAmt,           &ids::Vibrato_MW_Amt,               0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::unisonEnabled,          &ids::Unsion_Enabled,               0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::unisonVoices,           &ids::Unison_Voices,                2.0f,     4.0f,    2.0f, 2.0f, 0 },
    { AnalogParam::unisonDetune,           &ids::Unison_Detune,                0.0f,     1.0f,    0.0f, 0.0f, 1 },
    { AnalogParam::unisonDelay,            &ids::Unison_Delay,                 0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::glissandoEnabled,       &ids::Glissando_Enabled,            0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::glissandoTime,          &ids::Glissando_Time,               0.0f,   100.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::glissandoLegato,        &ids::Glissando_Legato,             0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::glissandoMode,          &ids::Glissando_Mode,               0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc1Enabled,            &ids::Osc1_Enabled,                 0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::osc1Level,              &ids::Osc1_Level,                 -40.0f,     9.5f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1Waveform,           &ids::Osc1_Waveform,                1.0f,     4.0f,    2.0f, 1.0f, 0 },
    { AnalogParam::osc1Octave,             &ids::Osc1_Octave,                 -3.0f,     3.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc1Semi,               &ids::Osc1_Semi,                  -12.0f,    12.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc1Detune,             &ids::Osc1_Detune,                 -3.0f,     3.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1F1F2,               &ids::Osc1_F1_F2,                   0.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1PitchEnvInitial,    &ids::Osc1_Pitch_Env_Initial,    -100.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1PitchEnvTime,       &ids::Osc1_Pitch_Env_Time,          0.0f,   100.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::osc1PitchModKeyboard,   &ids::Osc1_Pitch_Mod_Keyboard,      0.0f,   200.0f,  100.0f, 0.0f, 0 },
    { AnalogParam::osc1PitchModLFO1,       &ids::Osc1_Pitch_Mod_LFO1,         -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1PulseWidth,         &ids::Osc1_Pulse_Width,             0.0f,   100.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::osc1PulseWidthLFO1,     &ids::Osc1_Pulse_Width_LFO1,       -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1SubSync,            &ids::Osc1_Sub_Sync,                1.0f,     2.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::osc1SubLevel,           &ids::Osc1_Sub_Level,               0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc1SyncRatio,          &ids::Osc1_Sync_Ratio,              0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2Enabled,            &ids::Osc2_Enabled,                 0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc2Level,              &ids::Osc2_Level,                 -40.0f,     9.5f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2Waveform,           &ids::Osc2_Waveform,                1.0f,     4.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::osc2Octave,             &ids::Osc2_Octave,                 -3.0f,     3.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc2Semi,               &ids::Osc2_Semi,                  -12.0f,    12.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::osc2Detune,             &ids::Osc2_Detune,                 -3.0f,     3.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2F1F2,               &ids::Osc2_F1_F2,                   0.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2PitchEnvInitial,    &ids::Osc2_Pitch_Env_Initial,    -100.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2PitchEnvTime,       &ids::Osc2_Pitch_Env_Time,          0.0f,   100.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::osc2PitchModKeyboard,   &ids::Osc2_Pitch_Mod_Keyboard,      0.0f,   200.0f,  100.0f, 0.0f, 0 },
    { AnalogParam::osc2PitchModLFO2,       &ids::Osc2_Pitch_Mod_LFO2,         -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2PulseWidth,         &ids::Osc2_Pulse_Width,             0.0f,   100.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::osc2PulseWidthLFO2,     &ids::Osc2_Pulse_Width_LFO2,       -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2SubSync,            &ids::Osc2_Sub_Sync,                1.0f,     2.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::osc2SubLevel,           &ids::Osc2_Sub_Level,               0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::osc2SyncRatio,          &ids::Osc2_Sync_Ratio,              0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::noiseEnabled,           &ids::Noise_Enabled,                0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::noiseLevel,             &ids::Noise_Level,                -40.0f,     9.5f,    0.0f, 0.0f, 0 },
    { AnalogParam::noiseColor,             &ids::Noise_Color,                 20.0f, 22000.0f,  682.0f, 0.0f, 2 },
    { AnalogParam::noiseF1F2,              &ids::Noise_F1_F2,                  0.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1Enabled,         &ids::Filter1_Enabled,              0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter1Mode,            &ids::Filter1_Mode,                 1.0f,    10.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter1ToF2,            &ids::Filter1_To_F2,                0.0f,   100.0f,  100.0f, 0.0f, 0 },
    { AnalogParam::filter1Frequency,       &ids::Filter1_Frequency,           30.0f, 22000.0f, 22000.0f, 0.0f, 2 },
    { AnalogParam::filter1Resonance,       &ids::Filter1_Resonance,            0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1EnvSlope,        &ids::Filter1_Env_Slope,            0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter1EnvLegato,       &ids::Filter1_Env_Legato,           0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter1EnvFree,         &ids::Filter1_Env_Free,             0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter1EnvAttack,       &ids::Filter1_Env_Attack,           5.0f, 15000.0f,    5.0f, 0.0f, 0 },
    { AnalogParam::filter1EnvDecay,        &ids::Filter1_Env_Decay,            5.0f, 15000.0f,  626.0f, 0.0f, 0 },
    { AnalogParam::filter1EnvSustain,      &ids::Filter1_Env_Sustain,          0.0f,     1.0f,    0.5f, 0.0f, 0 },
    { AnalogParam::filter1EnvSustainTime,  &ids::Filter1_Env_Sustain_Time,     0.0f,  1000.0f, 1000.0f, 0.0f, 2 },
    { AnalogParam::filter1EnvRelease,      &ids::Filter1_Env_Release,          5.0f, 15000.0f,  250.0f, 0.0f, 0 },
    { AnalogParam::filter1EnvLoop,         &ids::Filter1_Env_Loop,             1.0f,     4.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter1EnvVelAtt,       &ids::Filter1_Env_Vel_Att,          0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1EnvVelEnv,       &ids::Filter1_Env_Vel_Env,          0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1Drive,           &ids::Filter1_Drive,                1.0f,     7.0f,    2.0f, 1.0f, 0 },
    { AnalogParam::filter1FreqModLFO1,     &ids::Filter1_Freq_Mod_LFO1,       -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1FreqModKeyboard, &ids::Filter1_Freq_Mod_Keyboard,   -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1FreqModEnv,      &ids::Filter1_Freq_Mod_Env,       -16.0f,    16.0f,    4.0f, 0.0f, 0 },
    { AnalogParam::filter1ResModLFO1,      &ids::Filter1_Res_Mod_LFO1,        -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1ResModKeyboard,  &ids::Filter1_Res_Mod_Keyboard,    -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter1ResModEnv,       &ids::Filter1_Res_Mod_Env,         -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2Enabled,         &ids::Filter2_Enabled,              0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter2Mode,            &ids::Filter2_Mode,                 1.0f,    10.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter2Follow,          &ids::Filter2_Follow,               0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter2Frequency,       &ids::Filter2_Frequency,           30.0f, 22000.0f, 22000.0f, 0.0f, 2 },
    { AnalogParam::filter2Resonance,       &ids::Filter2_Resonance,            0.0f,   100.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2EnvSlope,        &ids::Filter2_Env_Slope,            0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter2EnvLegato,       &ids::Filter2_Env_Legato,           0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter2EnvFree,         &ids::Filter2_Env_Free,             0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::filter2EnvAttack,       &ids::Filter2_Env_Attack,           5.0f, 15000.0f,    5.0f, 0.0f, 0 },
    { AnalogParam::filter2EnvDecay,        &ids::Filter2_Env_Decay,            5.0f, 15000.0f,  626.0f, 0.0f, 0 },
    { AnalogParam::filter2EnvSustain,      &ids::Filter2_Env_Sustain,          0.0f,     1.0f,    0.5f, 0.0f, 0 },
    { AnalogParam::filter2EnvSustainTime,  &ids::Filter2_Env_Sustain_Time,     0.0f,  1000.0f, 1000.0f, 0.0f, 2 },
    { AnalogParam::filter2EnvRelease,      &ids::Filter2_Env_Release,          5.0f, 15000.0f,  250.0f, 0.0f, 0 },
    { AnalogParam::filter2EnvLoop,         &ids::Filter2_Env_Loop,             1.0f,     4.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::filter2EnvVelAtt,       &ids::Filter2_Env_Vel_Att,          0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2EnvVelEnv,       &ids::Filter2_Env_Vel_Env,          0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2Drive,           &ids::Filter2_Drive,                1.0f,     7.0f,    2.0f, 1.0f, 0 },
    { AnalogParam::filter2FreqModLFO2,     &ids::Filter2_Freq_Mod_LFO2,       -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2FreqModKeyboard, &ids::Filter2_Freq_Mod_Keyboard,   -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2FreqModEnv,      &ids::Filter2_Freq_Mod_Env,       -16.0f,    16.0f,    4.0f, 0.0f, 0 },
    { AnalogParam::filter2ResModLFO2,      &ids::Filter2_Res_Mod_LFO2,        -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2ResModKeyboard,  &ids::Filter2_Res_Mod_Keyboard,    -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::filter2ResModEnv,       &ids::Filter2_Res_Mod_Env,         -4.0f,     4.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1Enabled,            &ids::Amp1_Enabled,                 0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::amp1Pan,                &ids::Amp1_Pan,                   -50.0f,    50.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1Level,              &ids::Amp1_Level,                 -41.0f,     6.0f,  -18.0f, 0.0f, 0 },
    { AnalogParam::amp1Slope,              &ids::Amp1_Slope,                   0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::amp1Legato,             &ids::Amp1_Legato,                  0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::amp1Free,               &ids::Amp1_Free,                    0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::amp1Attack,             &ids::Amp1_Attack,                  5.0f, 15000.0f,    5.0f, 0.0f, 0 },
    { AnalogParam::amp1Decay,              &ids::Amp1_Decay,                   5.0f, 15000.0f,  626.0f, 0.0f, 0 },
    { AnalogParam::amp1Sustain,            &ids::Amp1_Sustain,                 0.0f,     1.0f,    1.0f, 0.0f, 0 },
    { AnalogParam::amp1SustainTime,        &ids::Amp1_Sustain_Time,            0.0f,  1000.0f, 1000.0f, 0.0f, 2 },
    { AnalogParam::amp1Release,            &ids::Amp1_Release,                 5.0f, 15000.0f,  500.0f, 0.0f, 0 },
    { AnalogParam::amp1Loop,               &ids::Amp1_Loop,                    1.0f,     4.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::amp1VelAtt,             &ids::Amp1_Vel_Att,                 0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1VelEnv,             &ids::Amp1_Vel_Env,                 0.0f,     8.0f,    4.0f, 0.0f, 0 },
    { AnalogParam::amp1PanModLFO1,         &ids::Amp1_Pan_Mod_LFO1,           -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1PanModKeyboard,     &ids::Amp1_Pan_Mod_Keyboard,       -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1PanModEnv,          &ids::Amp1_Pan_Mod_Env,            -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1LevelModLFO1,       &ids::Amp1_Level_Mod_LFO1,         -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp1LevelModKeyboard,   &ids::Amp1_Level_Mod_Keyboard,     -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2Enabled,            &ids::Amp2_Enabled,                 0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::amp2Pan,                &ids::Amp2_Pan,                   -50.0f,    50.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2Level,              &ids::Amp2_Level,                 -41.0f,     6.0f,  -18.0f, 0.0f, 0 },
    { AnalogParam::amp2Slope,              &ids::Amp2_Slope,                   0.0f,     1.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::amp2Legato,             &ids::Amp2_Legato,                  0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::amp2Free,               &ids::Amp2_Free,                    0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::amp2Attack,             &ids::Amp2_Attack,                  5.0f, 15000.0f,    5.0f, 0.0f, 0 },
    { AnalogParam::amp2Decay,              &ids::Amp2_Decay,                   5.0f, 15000.0f,  626.0f, 0.0f, 0 },
    { AnalogParam::amp2Sustain,            &ids::Amp2_Sustain,                 0.0f,     1.0f,    1.0f, 0.0f, 0 },
    { AnalogParam::amp2SustainTime,        &ids::Amp2_Sustain_Time,            0.0f,  1000.0f, 1000.0f, 0.0f, 2 },
    { AnalogParam::amp2Release,            &ids::Amp2_Release,                 5.0f, 15000.0f,  500.0f, 0.0f, 0 },
    { AnalogParam::amp2Loop,               &ids::Amp2_Loop,                    1.0f,     4.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::amp2VelAtt,             &ids::Amp2_Vel_Att,                 0.0f,     8.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2VelEnv,             &ids::Amp2_Vel_Env,                 0.0f,     8.0f,    4.0f, 0.0f, 0 },
    { AnalogParam::amp2PanModLFO2,         &ids::Amp2_Pan_Mod_LFO2,           -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2PanModKeyboard,     &ids::Amp2_Pan_Mod_Keyboard,       -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2PanModEnv,          &ids::Amp2_Pan_Mod_Env,            -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2LevelModLFO2,       &ids::Amp2_Level_Mod_LFO2,         -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::amp2LevelModKeyboard,   &ids::Amp2_Level_Mod_Keyboard,     -1.0f,     1.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo1Enabled,            &ids::LFO1_Enabled,                 0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo1Sync,               &ids::LFO1_Sync,                    0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo1RateFree,           &ids::LFO1_Rate_Free,               0.1f,    17.0f,    0.9f, 0.0f, 2 },
    { AnalogParam::lfo1RateSync,           &ids::LFO1_Rate_Sync,               1.0f,    24.0f,   14.0f, 1.0f, 0 },
    { AnalogParam::lfo1Waveform,           &ids::LFO1_Waveform,                1.0f,     5.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::lfo1PulseWidth,         &ids::LFO1_Pulse_Width,             1.0f,    99.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::lfo1Retrig,             &ids::LFO1_Retrig,                  0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo1Offset,             &ids::LFO1_Offset,                  0.0f,   360.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo1Delay,              &ids::LFO1_Delay,                   0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo1Attack,             &ids::LFO1_Attack,                  0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo2Enabled,            &ids::LFO2_Enabled,                 0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo2Sync,               &ids::LFO2_Sync,                    0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo2RateFree,           &ids::LFO2_Rate_Free,               0.1f,    17.0f,    0.9f, 0.0f, 2 },
    { AnalogParam::lfo2RateSync,           &ids::LFO2_Rate_Sync,               1.0f,    24.0f,   14.0f, 1.0f, 0 },
    { AnalogParam::lfo2Waveform,           &ids::LFO2_Waveform,                1.0f,     5.0f,    1.0f, 1.0f, 0 },
    { AnalogParam::lfo2PulseWidth,         &ids::LFO2_Pulse_Width,             1.0f,    99.0f,   50.0f, 0.0f, 0 },
    { AnalogParam::lfo2Retrig,             &ids::LFO2_Retrig,                  0.0f,     1.0f,    0.0f, 1.0f, 0 },
    { AnalogParam::lfo2Offset,             &ids::LFO2_Offset,                  0.0f,   360.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo2Delay,              &ids::LFO2_Delay,                   0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::lfo2Attack,             &ids::LFO2_Attack,                  0.0f,  5000.0f,    0.0f, 0.0f, 0 },
    { AnalogParam::groupSelection,         &ids::Group_Selection,              1.0f,    11.0f,    1.0f, 1.0f, 0 },
    // clang-format on
} };

// Checked at compile time: row i must carry engine index i. getRow indexes the array by position,
// while the constructor writes the atomics at row.index, so the two agree only if this holds.
// Swapping two rows, say voices and voicePriority, makes position 1 hold index 2 and stops the
// build.
constexpr bool rowsAreInIndexOrder()
{
    for (size_t i = 0; i < parameterRows.size(); ++i)
        if (static_cast<size_t> (parameterRows[i].index) != i)
            return false;
    return true;
}

static_assert (rowsAreInIndexOrder(), "every row must sit at its own engine index");

// clang-format off
float rangeOf (const Row& row) noexcept         { return row.maxValue - row.minValue; }
// Every row has maxValue above minValue, so the range is positive and this quotient is finite; for
// Master Volume it is 1/86.
float inverseRangeOf (const Row& row) noexcept  { return 1.0f / rangeOf (row); }
// A step of 0 marks a continuous row and yields 0 instead of dividing by zero; Unison Voices, with
// step 2, gives 0.5.
float inverseStepOf (const Row& row) noexcept   { return row.step != 0.0f ? 1.0f / row.step : 0.0f; }
// clang-format on

/* The normalised form of a value: the inverse of the curve. */
float normalisedFromValue (const Row& row, float value) noexcept
{
    // The linear position comes first and row.curve then reshapes it. Master Volume at its 0 dB
    // default is (0 - -80) / 86 ≈ 0.930 before KREngineBase::inverseCurve is applied.
    return KREngineBase::inverseCurve (row.curve, (value - row.minValue) * inverseRangeOf (row));
}

/* Rounds to the nearest step; a fraction of exactly one half rounds up, so
   "Voices" at 16.5 becomes 17 rather than the even 16. */
float quantise (const Row& row, float value) noexcept
{
    return KREngineBase::snapToStep (value, row.minValue, row.step);
}

float clampToRange (const Row& row, float value) noexcept
{
    // std::clamp needs minValue not above maxValue, which every row meets. The setters call this
    // after snapping as well as before, so the stored value never leaves min..max, whatever
    // snapToStep returns.
    return std::clamp (value, row.minValue, row.maxValue);
}
} // namespace

const AnalogParameterTable::Row& AnalogParameterTable::getRow (int index) noexcept
{
    // Precondition: 0 <= index < AnalogParam::count. This is only a debug assertion, so
    // setNormalisedValue and setValue test isValidIndex themselves before calling here.
    jassert (isValidIndex (index));
    return parameterRows[static_cast<size_t> (index)];
}

AnalogParameterTable::AnalogParameterTable() noexcept
{
    for (const auto& row : parameterRows)
    {
        // row.index equals the row's position, as the static_assert guarantees, so each default
        // lands in its own slot.
        const auto i = static_cast<size_t> (row.index);
        values[i].store (row.defaultValue, std::memory_order_relaxed);
        // The normalised slot receives the default passed through the inverse curve, so the value
        // pair is consistent from the start.
        normalisedValues[i].store (normalisedFromValue (row, row.defaultValue), std::memory_order_relaxed);
        // Every flag starts at 0, so takeChanges and isChangePending report no defaults as changes
        // until a setter or markAllChanged runs.
        changed[i].store (0, std::memory_order_relaxed);
    }
}

// Copies the row's fixed description and derives range, inverse range and inverse step from it on
// each call. value and normalisedValue are read through the getters.
KREngineBase::Parameter AnalogParameterTable::getParameter (int index) const noexcept
{
    const auto& row = getRow (index);

    KREngineBase::Parameter p;
    p.name = row.identifier->toRawUTF8();
    p.minValue = row.minValue;
    p.maxValue = row.maxValue;
    p.defaultValue = row.defaultValue;
    p.step = row.step;
    p.curve = row.curve;
    p.value = getValue (index);
    p.normalisedValue = getNormalisedValue (index);
    p.inverseRange = inverseRangeOf (row);
    p.range = rangeOf (row);
    p.inverseStep = inverseStepOf (row);
    return p;
}

void AnalogParameterTable::setNormalisedValue (int index, float normalised) noexcept
{
    // An invalid index or a NaN returns without touching any state.
    if (! isValidIndex (index) || std::isnan (normalised))
        return;

    const auto& row = getRow (index);
    // Out-of-range input is clamped first, so 1.2 acts as 1 and -0.3 as 0.
    const float x = std::clamp (normalised, 0.0f, 1.0f);
    // Worked example for Voices (1..32, step 1): if the curve maps x to 0.5, unquantised = 0.5 *
    // 31 + 1 = 16.5, which snaps to 17. Because 17 differs from 16.5, the stored normalised value
    // is recomputed from 17 instead of keeping x.
    const float unquantised = KREngineBase::applyCurve (row.curve, x) * rangeOf (row) + row.minValue;
    const float value = clampToRange (row, quantise (row, unquantised));

    // A continuous value keeps the caller's normalised position exactly, so a
    // host automation curve reads back unchanged.
    const float n = (value != unquantised) ? normalisedFromValue (row, value) : x;
    // store compares plain values only. For Voices, x of 0.50 and x of 0.51 (0.51 * 31 + 1 =
    // 16.81) both give 17, so moving between them raises no flag, even though the normalised slot
    // is rewritten.
    store (index, value, n);
}

void AnalogParameterTable::setValue (int index, float value) noexcept
{
    // An invalid index or a NaN returns with no change.
    if (! isValidIndex (index) || std::isnan (value))
        return;

    const auto& row = getRow (index);
    // The first clamp bounds the input before snapping, so Voices at 40 becomes 32. The outer
    // clamp bounds whatever snapping returns. For Unison Voices, 3.2 snaps to the nearer step, 4.
    // The normalised value is always recomputed from the final value.
    const float v = clampToRange (row, quantise (row, clampToRange (row, value)));
    store (index, v, normalisedFromValue (row, v));
}

void AnalogParameterTable::store (int index, float newValue, float newNormalised) noexcept
{
    const auto i = static_cast<size_t> (index);
    // exchange returns the previous value, so writing the value already held (Voices 32 over 32)
    // raises no flag. Relaxed ordering is enough here because the flag's release store below
    // publishes these writes to whoever acquires the flag.
    const float old = values[i].exchange (newValue, std::memory_order_relaxed);
    normalisedValues[i].store (newNormalised, std::memory_order_relaxed);

    // Release: whoever takes the flag also sees the value written above.
    if (old != newValue)
        changed[i].store (1, std::memory_order_release);

    // A change is noted whenever the flag is still raised, not only when this call raised it. A
    // flag left pending by an earlier write is therefore recorded again and reached by the next
    // takeChanges.
    if (changed[i].load (std::memory_order_acquire) != 0)
        noteChange (index);
}

/* -1 becomes this index; a single index or "several" becomes "several". Done
   with a compare-exchange so that a concurrent takeChanges() in between makes
   us start again from -1 instead of overwriting its reset. */
void AnalogParameterTable::noteChange (int index) noexcept
{
    // On failure, compare_exchange_weak reloads current, which may also happen spuriously. The
    // loop then recomputes wanted from the fresh value and retries.
    int current = lastChangedParameter.load (std::memory_order_relaxed);
    int wanted;

    do
        wanted = (current == noneChanged) ? index : severalChanged;
    while (! lastChangedParameter.compare_exchange_weak (current, wanted,
                                                         std::memory_order_acq_rel,
                                                         std::memory_order_relaxed));
}

void AnalogParameterTable::markAllChanged() noexcept
{
    // The flags are raised before the marker is published. A takeChanges whose acquire exchange
    // sees severalChanged therefore also sees every raised flag.
    for (auto& flag : changed)
        flag.store (1, std::memory_order_release);

    lastChangedParameter.store (severalChanged, std::memory_order_release);
}

void AnalogParameterTable::takeChanges (ChangeFlags& blockFlags) noexcept
{
    // Cleared first, so every early return below leaves no stale entry from the previous call;
    // slots not taken stay 0.
    blockFlags.fill (0);

    // Every raised flag is covered by lastChangedParameter once its writer has
    // finished (its own index or "several"). A writer still between raising its
    // flag and noting it finds -1 after this exchange and notes it for the next
    // block, so its flag stays pending rather than being lost.
    const int last = lastChangedParameter.exchange (noneChanged, std::memory_order_acq_rel);

    // Nothing has been recorded since the last call, so every slot stays 0 and no flag is read.
    if (last == noneChanged)
        return;

    if (isValidIndex (last))
    {
        // A single recorded index means only that flag is taken. For example, last == 12 copies
        // changed[12] into blockFlags[12] and clears it, leaving every other flag as it is.
        const auto i = static_cast<size_t> (last);
        blockFlags[i] = changed[i].exchange (0, std::memory_order_acq_rel);
        return;
    }

    // Any other recorded value, severalChanged, scans and clears every flag. A writer that raised
    // its flag but has not yet noted it loses the flag to this scan. Its later noteChange then
    // points the next call at a flag that is already 0, which yields 0 there.
    for (size_t i = 0; i < changed.size(); ++i)
        blockFlags[i] = changed[i].exchange (0, std::memory_order_acq_rel);
}

bool AnalogParameterTable::isChangePending (int index) const noexcept
{
    // Reads without clearing, so the flag stays for takeChanges; an invalid index returns false
    // rather than reading out of bounds.
    return isValidIndex (index) && changed[static_cast<size_t> (index)].load (std::memory_order_acquire) != 0;
}
