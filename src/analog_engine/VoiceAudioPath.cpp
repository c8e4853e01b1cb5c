/*
 * Renders one voice's audio for each engine block: two oscillators with their subs, coloured
 * noise, a router onto two filter paths, the two filters, decimation and the two panned
 * amplifiers. `process` runs `renderSources`, `routeToFilter1`, `feedFilter2`, `decimate` and
 * `finish` in that order, and the caller runs the queued filter or decimator lanes between stages.
 * The eight `buffers` are shared scratch: a stage's output is read by a later stage only after the
 * lanes have run. The same slots hold different data at different stages, so the stage order and
 * the order of steps inside each stage decide what each slot holds. Smoothed gains and routes
 * carry their value from block to block, and parameter reads go through the row tables so one
 * routine serves both slots.
 */
#include "analog_engine/VoiceAudioPath.h"

#include "analog_engine/FastMath.h"
#include "analog_engine/FilterVoiceSettings.h"
#include "analog_engine/FormantFilter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace analog
{
namespace P = AnalogParam;

namespace
{
// Turns semitones into octaves, e.g. (72 - 60) * oneTwelfth = 1 octave.
constexpr float oneTwelfth = 0.083333336f;
// Oscillator increments are Hz divided by this rate, i.e. phase per oversampled sample.
constexpr float oversampledRate = timing::voiceRate;
constexpr float minCutoffHz = 1.0f;
constexpr float maxCutoffHz = 22000.0f;

// Slots of `buffers`. During a synced oscillator render, subOrNoise, bus1 and bus2 carry sync
// data. band1 and band2 later receive the decimated path outputs.
enum BufferIndex : std::size_t
{
    osc1Out = 0,
    osc2Out,
    subOrNoise,
    bus1,
    bus2,
    band1,
    band2,
    band3
};

// Limits cutoff to 1..22000 Hz, e.g. 30000 becomes 22000 and 0 becomes 1.
float clampCutoff (float hz) noexcept
{
    // Written so that NaN falls to the lower bound.
    return hz > minCutoffHz ? (hz < maxCutoffHz ? hz : maxCutoffHz) : minCutoffHz;
}

// Limits to 0..1. A NaN fails `x > 0` and becomes 0.
float clampUnit (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// Zero increment marks an oscillator that has never run, which `tune` checks. Triangle and
// sample-hold are silenced here because `selectWaveform` sets only the other four shapes.
void prepareAudioOsc (Osc& osc, bool syncInput) noexcept
{
    osc.prepare (Osc::audioRate);
    osc.setBandLimited (true);
    osc.setNoiseScaled (true);
    osc.setIncrement (0.0f);
    osc.setSyncEnabled (syncInput);
    osc.setSyncPhase (0.0f);
    osc.setLevel (Osc::Waveform::triangle, 0.0f);
    osc.setLevel (Osc::Waveform::sampleHold, 0.0f);
}
}

/** The rows one oscillator slot (1 or 2) reads. */
struct OscillatorRows
{
    // Parameter row indices for one oscillator slot, so the same render code serves osc 1 and osc
    // 2.
    int enabled, level, waveform, octave, semi, detune, pitchEnvInitial, pitchEnvTime,
        pitchModKeyboard, pitchModLfo, pulseWidth, pulseWidthLfo, subSync, subLevel, syncRatio;
};

/** The rows one filter path (1 or 2) reads. */
struct FilterRows
{
    int enabled, mode, frequency, resonance, drive, freqModEnv, freqModLfo, freqModKeyboard,
        resModEnv, resModLfo, resModKeyboard;
};

namespace
{
// Slot 1 takes its LFO modulation from LFO 1 and slot 2 from LFO 2.
constexpr OscillatorRows osc1Rows { P::osc1Enabled, P::osc1Level, P::osc1Waveform, P::osc1Octave, P::osc1Semi,
                                    P::osc1Detune, P::osc1PitchEnvInitial, P::osc1PitchEnvTime, P::osc1PitchModKeyboard,
                                    P::osc1PitchModLFO1, P::osc1PulseWidth, P::osc1PulseWidthLFO1, P::osc1SubSync,
                                    P::osc1SubLevel, P::osc1SyncRatio };
constexpr OscillatorRows osc2Rows { P::osc2Enabled, P::osc2Level, P::osc2Waveform, P::osc2Octave, P::osc2Semi,
                                    P::osc2Detune, P::osc2PitchEnvInitial, P::osc2PitchEnvTime, P::osc2PitchModKeyboard,
                                    P::osc2PitchModLFO2, P::osc2PulseWidth, P::osc2PulseWidthLFO2, P::osc2SubSync,
                                    P::osc2SubLevel, P::osc2SyncRatio };
constexpr FilterRows filter1Rows { P::filter1Enabled, P::filter1Mode, P::filter1Frequency, P::filter1Resonance,
                                   P::filter1Drive, P::filter1FreqModEnv, P::filter1FreqModLFO1, P::filter1FreqModKeyboard,
                                   P::filter1ResModEnv, P::filter1ResModLFO1, P::filter1ResModKeyboard };
constexpr FilterRows filter2Rows { P::filter2Enabled, P::filter2Mode, P::filter2Frequency, P::filter2Resonance,
                                   P::filter2Drive, P::filter2FreqModEnv, P::filter2FreqModLFO2, P::filter2FreqModKeyboard,
                                   P::filter2ResModEnv, P::filter2ResModLFO2, P::filter2ResModKeyboard };

// A "Sub Sync" value of 2 or more selects sync. In that mode `computeTargets` also drops the sub's
// level to 0.
bool isSyncMode (const AnalogParameterTable& p, const OscillatorRows& rows) noexcept
{
    return p.getValue (rows.subSync) >= 1.5f;
}

/** The cutoff modulation exponent in octaves (m1 or m2). */
float cutoffModulation (const AnalogParameterTable& p, const FilterRows& rows, float env, float lfo, float pitch) noexcept
{
    // Octaves added to the cutoff. For example, an env amount of 2 with env 1 gives +2 octaves
    // (4x), and a keyboard amount of 1 at pitch 72 adds 1 octave.
    return p.getValue (rows.freqModEnv) * env + p.getValue (rows.freqModLfo) * lfo
         + p.getValue (rows.freqModKeyboard) * (pitch - 60.0f) * oneTwelfth;
}

// One-pole step: the distance to the target shrinks by `coefficient` each call, so a coefficient
// below 1 converges.
float smoothStep (float& value, float target, float coefficient) noexcept
{
    value = target + (value - target) * coefficient;
    return value;
}

/** Gives an oscillator and its sub the shape of a "Waveform" value (1 sine,
    2 saw, 3 pulse, 4 noise); any other value leaves both as they are. */
void selectWaveform (Osc& osc, Osc& sub, float waveform) noexcept
{
    using W = Osc::Waveform;
    // Maps 1..4 onto 0..3. The cast truncates, so 2.7 selects saw.
    const int w = static_cast<int> (waveform) - 1;
    if (w < 0 || w > 3)
        return;

    constexpr W shapes[] { W::sine, W::saw, W::pulse, W::noise };
    for (int k = 0; k < 4; ++k)
    {
        // The sub copies the oscillator's shape, so in non-sync mode the octave-down sub matches
        // it.
        osc.setLevel (shapes[k], k == w ? 1.0f : 0.0f);
        sub.setLevel (shapes[k], k == w ? 1.0f : 0.0f);
    }
}

float pulseWidth (const AnalogParameterTable& p, const OscillatorRows& rows, float lfo) noexcept
{
    // The width setting (scaled by 0.015) plus the LFO term is subtracted from 1.5 and
    // soft-clipped, then halved and offset by 0.5.
    return softClip (1.5f - (p.getValue (rows.pulseWidthLfo) * lfo + p.getValue (rows.pulseWidth) * 0.015f)) * 0.5f + 0.5f;
}

/** The oscillator slot's pitch in Hz: the note with its pitch envelope and
    keyboard settings, the slot's tuning, unison spread, LFO and vibrato. */
float oscillatorFrequency (const AnalogParameterTable& p, const OscillatorRows& rows, const VoiceModulation& m,
                           float pitchEnvOffset, float lfo) noexcept
{
    // Key tracking is squared (100 -> 1, 200 -> 4, 0 holds every key at middle C)
    // and stretch tuning widens every octave by its value in cents.
    const float keyTracking = p.getValue (rows.pitchModKeyboard) * 0.01f;
    // `lfoDepth * |lfoDepth|` below squares the depth but keeps its sign: an amount of 0.5 gives 1
    // octave per LFO unit, and -1 gives -4.
    const float lfoDepth = p.getValue (rows.pitchModLfo) * 2.0f;
    const float stretch = 1.0f + p.getValue (P::keyboardStretchTuning) * 0.00083333335f;
    const float semitones = p.getValue (P::keyboardSemi) + p.getValue (P::keyboardDetune) + p.getValue (rows.semi) + p.getValue (rows.detune)
                          + m.pitchBendSemitones;
    // Octaves relative to 440 Hz. With full tracking, no stretch and no other offsets, pitch 69
    // gives 0 (440 Hz) and pitch 60 gives -0.75 (about 261.6 Hz). Unison adds unisonIndex times
    // "Unison Detune" octaves, and vibrato counts double in semitones.
    const float octaves = p.getValue (rows.octave) + p.getValue (P::keyboardOctave)
                        + stretch * ((pitchEnvOffset + m.pitch - 60.0f) * keyTracking * keyTracking + 60.0f - 69.0f) * oneTwelfth
                        + semitones * oneTwelfth
                        + static_cast<float> (m.unisonIndex) * p.getValue (P::unisonDetune)
                        + lfoDepth * std::abs (lfoDepth) * lfo
                        + m.vibrato * 2.0f * oneTwelfth;
    return 440.0f * fastExp2 (octaves);
}

/** Sets an oscillator's frequency, to glide to unless the glide is skipped. */
void tune (Osc& osc, float hz, bool glideSkipped) noexcept
{
    // The target frequency is always set. The increment is set directly only when the glide is to
    // be skipped.
    osc.setFrequency (hz);

    // An oscillator that has never run (increment 0) has no earlier pitch to
    // glide from: it starts at its own, rather than sweeping up from 0 Hz.
    if (glideSkipped || osc.getIncrement() == 0.0f)
        osc.setIncrement (hz / oversampledRate);
}

/** True when a smoothing step leaves `value` exactly as it is; every later
    step of the block then does too, so the block can use the value as a
    constant (and the loop can run on vectors) for the same result. */
bool holdsStill (float value, float target, float coefficient) noexcept
{
    // Compares bit patterns, so 0 and -0 differ. If one step leaves the value unchanged, it is a
    // fixed point and later steps change nothing either.
    return std::bit_cast<std::uint32_t> (target + (value - target) * coefficient) == std::bit_cast<std::uint32_t> (value);
}
}

//==============================================================================
VoiceAudioPath::VoiceAudioPath() noexcept = default;

// Only the main oscillators accept a sync input. The subs act as masters or octave-down voices.
void VoiceAudioPath::prepare() noexcept
{
    prepareAudioOsc (osc1, true);
    prepareAudioOsc (osc2, true);
    prepareAudioOsc (sub1, false);
    prepareAudioOsc (sub2, false);
    sub1.setPulseWidth (0.5f);
    sub2.setPulseWidth (0.5f);

    // The noise source sounds only its noise shape, without band-limiting. `renderNoise` resets
    // the level each block.
    noiseOsc.prepare (Osc::audioRate);
    noiseOsc.setFrequency (1.0f);
    noiseOsc.setGlideTime (0.0f);
    for (int w = 0; w < Osc::numWaveforms; ++w)
        noiseOsc.setLevel (static_cast<Osc::Waveform> (w), 0.0f);
    noiseOsc.setLevel (Osc::Waveform::noise, 1.0f);
    noiseOsc.setBandLimited (false);
    noiseOsc.setNoiseScaled (true);
    noiseOsc.setSyncEnabled (false);
    noiseOsc.setPulseWidth (0.0f);
    noiseOsc.setIncrement (0.0f);

    configureNoiseColourFilter (noiseFilter);

    // Each envelope steps once per block, matching the single `advance` call in
    // `renderOscillator`.
    pitchEnv1.controlRate = pitchEnv2.controlRate = timing::controlRate;
    pitchEnv1.stepsPerBlock = pitchEnv2.stepsPerBlock = 1;

    // Same value as the member's default, reapplied on every prepare.
    gainSmoothing = 0.9977375f;
}

void VoiceAudioPath::reset() noexcept
{
    // Sources first, then processing state, the same halves a voice may run apart.
    restartSources();
    clearProcessing();
}

void VoiceAudioPath::restartSources() noexcept
{
    // Each restart draws from the engine's generator, so this order fixes which draws each
    // oscillator receives.
    for (auto* osc : { &sub1, &sub2, &osc1, &osc2, &noiseOsc })
        osc->restart();

    pitchEnv1.restart = pitchEnv2.restart = true;
}

void VoiceAudioPath::clearProcessing() noexcept
{
    for (auto* filter : { &filter1, &filter1Band2, &filter1Band3, &filter2, &filter2Band2, &filter2Band3, &noiseFilter })
        filter->clear();

    decimator1.reset();
    decimator2.reset();

    // The panners take their next pan at once instead of smoothing from the previous note's
    // position.
    panner1.jumpOnNextCall();
    panner2.jumpOnNextCall();
}

//==============================================================================
void VoiceAudioPath::process (const AnalogParameterTable& p, const AnalogParameterTable::ChangeFlags& changed,
                              const VoiceModulation& m, float* amp1, float* amp2, float* left, float* right) noexcept
{
    // Each `lanes.run` makes the queued filters' output available before the next stage reads it.
    FilterLanes lanes;
    renderSources (p, m, lanes);
    lanes.run (oversampledBlock);
    routeToFilter1 (p, changed, m, lanes);
    lanes.run (oversampledBlock);
    feedFilter2 (p, changed, m, lanes);
    lanes.run (oversampledBlock);
    // The decimators write half-rate output that `finish` reads.
    DecimatorLanes decimators;
    decimate (decimators);
    decimators.run (oversampledBlock);
    finish (p, m, amp1, amp2, left, right);
}

void VoiceAudioPath::renderSources (const AnalogParameterTable& p, const VoiceModulation& m, FilterLanes& lanes) noexcept
{
    // Targets are refreshed every block. On a new note the values jump to them, so gains do not
    // fade in from the previous note.
    computeTargets (p);
    if (m.newNote)
        jumpToTargets();

    if (m.newNote)
    {
        // Pitch envelopes and glide times are loaded only at note start. Later blocks just advance
        // the envelopes.
        pitchEnv1.set (p.getValue (P::osc1PitchEnvInitial), p.getValue (P::osc1PitchEnvTime));
        pitchEnv2.set (p.getValue (P::osc2PitchEnvInitial), p.getValue (P::osc2PitchEnvTime));

        // Every oscillator takes the note's glide time, also one that is off
        // now: switched on later in the note it must not glide with the time
        // of an earlier note.
        for (auto* osc : { &osc1, &sub1, &osc2, &sub2 })
            osc->setGlideTime (m.glideTime);
    }

    renderOscillator (p, osc1Rows, { osc1, sub1, pitchEnv1, osc1Gain, sub1Gain, buffers[osc1Out].data() }, m, m.lfo1);
    renderOscillator (p, osc2Rows, { osc2, sub2, pitchEnv2, osc2Gain, sub2Gain, buffers[osc2Out].data() }, m, m.lfo2);

    // Must follow both oscillators: they use subOrNoise, bus1 and bus2 as scratch, and the noise
    // then overwrites subOrNoise.
    renderNoise (p, lanes);
}

void VoiceAudioPath::routeToFilter1 (const AnalogParameterTable& p, const AnalogParameterTable::ChangeFlags& changed,
                                     const VoiceModulation& m, FilterLanes& lanes) noexcept
{
    // Runs after the noise filter's lanes, so it mixes the coloured noise. It overwrites bus1 and
    // bus2, which held sync scratch.
    route();

    // Kept in a member because Follow in `feedFilter2` scales filter 2's cutoff from it.
    cutoff1 = clampCutoff (p.getValue (P::filter1Frequency)
                           * fastExp2 (cutoffModulation (p, filter1Rows, m.filterEnv1, m.lfo1, m.pitch)));
    formantGains1 = prepareFilter (p, changed, filter1Rows, { filter1, filter1Band2, filter1Band3 }, m.filterEnv1, m.lfo1,
                                   m.pitch, cutoff1, buffers[bus1].data(), lanes);
}

void VoiceAudioPath::feedFilter2 (const AnalogParameterTable& p, const AnalogParameterTable::ChangeFlags& changed,
                                  const VoiceModulation& m, FilterLanes& lanes) noexcept
{
    // Filter 1's bands have run by now. Mixing them first means `feedPath2` adds filter 1's
    // finished output into path 2.
    finishFilter (formantGains1, buffers[bus1].data());
    feedPath2();

    float cutoff2 = clampCutoff (p.getValue (P::filter2Frequency)
                                 * fastExp2 (cutoffModulation (p, filter2Rows, m.filterEnv2, m.lfo2, m.pitch)));
    if (p.getValue (P::filter2Follow) >= 0.5f)
    {
        // Follow: filter 2 tracks filter 1 at a ratio set by its own frequency
        // control, c1 * 0.0537 * c2^0.43 (0.23 at 30 Hz, 1 near 886 Hz, 4 at 22 kHz).
        // The formant modes ignore it (prepareFilter uses the control directly).
        cutoff2 = clampCutoff (cutoff1 * 0.053703386f * fastExp2 (fastLog (cutoff2) * 0.43087f * 1.442695f));
    }
    formantGains2 = prepareFilter (p, changed, filter2Rows, { filter2, filter2Band2, filter2Band3 }, m.filterEnv2, m.lfo2,
                                   m.pitch, cutoff2, buffers[bus2].data(), lanes);
}

void VoiceAudioPath::decimate (DecimatorLanes& lanes) noexcept
{
    // Filter 2's formant bands must be mixed into bus 2 before it is decimated.
    finishFilter (formantGains2, buffers[bus2].data());

    // Into the formant bands' buffers, which are free again.
    lanes.add (decimator1, buffers[bus1].data(), buffers[band1].data(), oversampledBlock);
    lanes.add (decimator2, buffers[bus2].data(), buffers[band2].data(), oversampledBlock);
}

void VoiceAudioPath::finish (const AnalogParameterTable& p, const VoiceModulation& m, float* amp1, float* amp2,
                             float* left, float* right) noexcept
{
    amplifyAndPan (p, m, amp1, amp2, left, right);
}

void VoiceAudioPath::computeTargets (const AnalogParameterTable& p) noexcept
{
    auto subTarget = [&p] (const OscillatorRows& rows) {
        const float level = p.getValue (rows.subLevel);
        // The sub level maps linearly to dB: 100 gives 0 dB and 50 gives -20 dB. Exactly 0, or
        // sync mode, gives silence rather than -40 dB.
        return isSyncMode (p, rows) || level == 0.0f ? 0.0f : dbToGain (level * 0.39999998f - 40.0f);
    };

    osc1Gain.target = dbToGain (p.getValue (P::osc1Level));
    sub1Gain.target = subTarget (osc1Rows);
    osc2Gain.target = dbToGain (p.getValue (P::osc2Level));
    sub2Gain.target = subTarget (osc2Rows);
    // Route 0 sends a source wholly to path 1 and route 1 wholly to path 2 (see `route`).
    osc1Route.target = p.getValue (P::osc1F1F2);
    osc2Route.target = p.getValue (P::osc2F1F2);
    noiseRoute.target = p.getValue (P::noiseF1F2);
    // Percent into a fraction: 50 feeds half of path 1 into path 2.
    filter1ToFilter2.target = p.getValue (P::filter1ToF2) * 0.01f;
}

void VoiceAudioPath::jumpToTargets() noexcept
{
    for (auto* g : { &osc1Gain, &sub1Gain, &osc2Gain, &sub2Gain, &osc1Route, &osc2Route, &noiseRoute, &filter1ToFilter2 })
        g->value = g->target;
}

void VoiceAudioPath::renderOscillator (const AnalogParameterTable& p, const OscillatorRows& rows, const OscillatorParts& parts,
                                       const VoiceModulation& m, float lfo) noexcept
{
    // A disabled slot writes silence and snaps its gains to target, so re-enabling it does not
    // fade from stale values. Its pitch envelope does not advance meanwhile.
    if (p.getValue (rows.enabled) < 0.5f)
    {
        std::fill_n (parts.out, oversampledBlock, 0.0f);
        parts.gain.value = parts.gain.target;
        parts.subGain.value = parts.subGain.target;
        return;
    }

    selectWaveform (parts.osc, parts.sub, p.getValue (rows.waveform));
    parts.osc.setPulseWidth (pulseWidth (p, rows, lfo));
    // Advanced before the frequency is computed, so this block uses the envelope's new offset.
    parts.pitchEnv.advance();

    // In sync mode the sub-oscillator is the master at the played pitch and
    // the oscillator runs at a ratio above it; otherwise the sub sounds an
    // octave below.
    const bool sync = isSyncMode (p, rows);
    const float frequency = oscillatorFrequency (p, rows, m, parts.pitchEnv.currentOffset, lfo);
    // In sync mode the ratio setting lifts the oscillator above the master: 0 gives 1x and 10
    // gives 2.9x.
    tune (parts.osc, sync ? (p.getValue (rows.syncRatio) * 0.19f + 1.0f) * frequency : frequency, m.glideSkipped);
    tune (parts.sub, sync ? frequency : 0.5f * frequency, m.glideSkipped);

    if (sync)
        renderSynced (parts);
    else
        renderWithSub (parts);

    // Applied after the sub has been mixed in, so the oscillator gain scales both.
    applyGain (parts.gain, parts.out);
}

void VoiceAudioPath::renderSynced (const OscillatorParts& parts) noexcept
{
    // Scratch slots that `renderNoise` and `route` overwrite later in the block.
    float* syncUntil = buffers[subOrNoise].data();
    float* syncSince = buffers[bus1].data();
    float* syncFlag = buffers[bus2].data();

    // The sub-oscillator is only the master: heard through the restarts it causes.
    parts.sub.process (nullptr, nullptr, nullptr, nullptr, syncUntil, syncSince, syncFlag);
    // The slave reads the master's sync data and writes the only audible output.
    parts.osc.process (syncUntil, syncSince, syncFlag, parts.out, nullptr, nullptr, nullptr);
    // The sub is unheard in sync mode, so its gain skips smoothing.
    parts.subGain.value = parts.subGain.target;
}

void VoiceAudioPath::renderWithSub (const OscillatorParts& parts) noexcept
{
    float* out = parts.out;
    float* subOut = buffers[subOrNoise].data();
    auto& subGain = parts.subGain;

    // A sub held at a gain of 0 would add a zero to every sample, which
    // leaves it as it is (an oscillator never gives -0): it only moves on
    // unheard, drawing what it would, and the oscillator plays alone.
    if (subGain.value == 0.0f && subGain.target == 0.0f)
    {
        parts.sub.process (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        parts.osc.process (nullptr, nullptr, nullptr, out, nullptr, nullptr, nullptr);
        return;
    }

    // The sub renders into subOrNoise, which the noise overwrites afterwards.
    parts.sub.process (nullptr, nullptr, nullptr, subOut, nullptr, nullptr, nullptr);
    parts.osc.process (nullptr, nullptr, nullptr, out, nullptr, nullptr, nullptr);

    // A fixed gain lets the loop use a constant. Otherwise the gain is smoothed per sample.
    if (holdsStill (subGain.value, subGain.target, gainSmoothing))
    {
        const float g = subGain.value;
        for (int i = 0; i < oversampledBlock; ++i)
            out[i] += g * subOut[i];
    }
    else
    {
        for (int i = 0; i < oversampledBlock; ++i)
            out[i] += smoothStep (subGain.value, subGain.target, gainSmoothing) * subOut[i];
    }
}

void VoiceAudioPath::applyGain (SmoothedGain& gain, float* out) noexcept
{
    // Same split as in `renderWithSub`: a constant factor when the gain is settled, else
    // per-sample smoothing.
    if (holdsStill (gain.value, gain.target, gainSmoothing))
    {
        const float g = gain.value;
        for (int i = 0; i < oversampledBlock; ++i)
            out[i] *= g;
    }
    else
    {
        for (int i = 0; i < oversampledBlock; ++i)
            out[i] *= smoothStep (gain.value, gain.target, gainSmoothing);
    }
}

void VoiceAudioPath::renderNoise (const AnalogParameterTable& p, FilterLanes& lanes) noexcept
{
    float* noise = buffers[subOrNoise].data();

    // The buffer is zeroed rather than left stale, because `route` still reads it.
    if (p.getValue (P::noiseEnabled) < 0.5f)
    {
        std::fill_n (noise, oversampledBlock, 0.0f);
        return;
    }

    noiseOsc.setLevel (Osc::Waveform::noise, dbToGain (p.getValue (P::noiseLevel)));
    noiseOsc.process (nullptr, nullptr, nullptr, noise, nullptr, nullptr, nullptr);
    // "Noise Color" is passed to the colour filter as its cutoff.
    noiseFilter.setCutoff (p.getValue (P::noiseColor));
    // Filters in place when the lanes run, before `route` reads the buffer.
    lanes.add (noiseFilter, noise, noise, oversampledBlock);
}

void VoiceAudioPath::route() noexcept
{
    const float* noise = buffers[subOrNoise].data();
    const float* o1 = buffers[osc1Out].data();
    const float* o2 = buffers[osc2Out].data();
    float* path1 = buffers[bus1].data();
    float* path2 = buffers[bus2].data();

    // The constant loop is valid only if all three routes are settled. Otherwise all three are
    // smoothed per sample.
    if (holdsStill (noiseRoute.value, noiseRoute.target, gainSmoothing)
        && holdsStill (osc2Route.value, osc2Route.target, gainSmoothing)
        && holdsStill (osc1Route.value, osc1Route.target, gainSmoothing))
    {
        const float rn = noiseRoute.value, r2 = osc2Route.value, r1 = osc1Route.value;
        for (int i = 0; i < oversampledBlock; ++i)
        {
            // Each source is split, not copied: r1 = 0.25 sends 75% of osc 1 to path 1 and 25% to
            // path 2.
            path1[i] = (1.0f - rn) * noise[i] + (1.0f - r2) * o2[i] + (1.0f - r1) * o1[i];
            path2[i] = rn * noise[i] + r2 * o2[i] + r1 * o1[i];
        }
        return;
    }

    for (int i = 0; i < oversampledBlock; ++i)
    {
        const float rn = smoothStep (noiseRoute.value, noiseRoute.target, gainSmoothing);
        const float r2 = smoothStep (osc2Route.value, osc2Route.target, gainSmoothing);
        const float r1 = smoothStep (osc1Route.value, osc1Route.target, gainSmoothing);

        path1[i] = (1.0f - rn) * noise[i] + (1.0f - r2) * o2[i] + (1.0f - r1) * o1[i];
        path2[i] = rn * noise[i] + r2 * o2[i] + r1 * o1[i];
    }
}

VoiceAudioPath::FormantGains VoiceAudioPath::prepareFilter (const AnalogParameterTable& p,
                                                            const AnalogParameterTable::ChangeFlags& changed,
                                                            const FilterRows& rows, const FilterParts& parts, float env,
                                                            float lfo, float pitch, float cutoff, float* bus,
                                                            FilterLanes& lanes) noexcept
{
    // An empty result has `active` false, so `finishFilter` leaves the bus as routed.
    if (p.getValue (rows.enabled) < 0.5f)
        return {}; // the path passes unfiltered

    // The cast truncates the mode. Values 9 and above select the formant filter.
    const int mode = static_cast<int> (p.getValue (rows.mode));
    const bool formant = mode > 8;

    // A filter that starts sounding again must not replay stale state; the
    // formant bands also start clean when the path switches to formant mode.
    if (changed[static_cast<std::size_t> (rows.enabled)] != 0)
    {
        parts.filter.clear();
        if (formant)
        {
            parts.bandTwo.clear();
            parts.bandThree.clear();
        }
    }
    else if (changed[static_cast<std::size_t> (rows.mode)] != 0 && formant)
    {
        parts.bandTwo.clear();
        parts.bandThree.clear();
    }

    // Modulation is scaled by 0.1. With resonance 50 and no modulation the value is 0.5, which the
    // multimode filter receives as 2.
    const float resonanceMod = p.getValue (rows.resModKeyboard) * (pitch - 60.0f) * oneTwelfth
                             + p.getValue (rows.resModLfo) * lfo + p.getValue (rows.resModEnv) * env;
    const float resonance = clampUnit (p.getValue (rows.resonance) * 0.01f + 0.1f * resonanceMod);
    const int drive = static_cast<int> (p.getValue (rows.drive));

    if (! formant)
    {
        Filter& filter = parts.filter;
        filter.setCutoff (cutoff);
        filter.setResonance (4.0f * resonance);
        applyFilterDriveValue (filter, drive);
        applyFilterModeValue (filter, mode);
        lanes.add (filter, bus, bus, oversampledBlock);
        return {};
    }

    FormantPathSettings settings;
    settings.modeValue = mode;
    settings.driveValue = drive;
    // In formant mode resonance picks the vowel position, and the frequency control is read
    // normalised, not as the clamped or followed cutoff.
    settings.vowelPosition = resonance;
    settings.frequencyNormalised = p.getNormalisedValue (rows.frequency);
    settings.modulationOctaves = cutoffModulation (p, rows, env, lfo, pitch);

    const std::array<Filter*, 3> bands { &parts.filter, &parts.bandTwo, &parts.bandThree };
    const auto gains = prepareFormantPath (settings, bands);

    // The bands share their input but not their state; the bus is mixed from
    // them by finishFilter.
    for (std::size_t b = 0; b < 3; ++b)
        lanes.add (*bands[b], bus, buffers[band1 + b].data(), oversampledBlock);

    return { gains, true };
}

void VoiceAudioPath::finishFilter (const FormantGains& formant, float* bus) noexcept
{
    // Only formant paths need mixing. A multimode filter already filtered the bus in place.
    if (formant.active)
        mixFormantBands (formant.gains, bus, { buffers[band1].data(), buffers[band2].data(), buffers[band3].data() },
                         oversampledBlock);
}

void VoiceAudioPath::feedPath2() noexcept
{
    const float* path1 = buffers[bus1].data();
    float* path2 = buffers[bus2].data();

    // Adds the filtered path 1 into path 2, either at a constant level or smoothed per sample.
    if (holdsStill (filter1ToFilter2.value, filter1ToFilter2.target, gainSmoothing))
    {
        const float feed = filter1ToFilter2.value;
        for (int i = 0; i < oversampledBlock; ++i)
            path2[i] += feed * path1[i];
        return;
    }

    for (int i = 0; i < oversampledBlock; ++i)
        path2[i] += smoothStep (filter1ToFilter2.value, filter1ToFilter2.target, gainSmoothing) * path1[i];
}

void VoiceAudioPath::amplifyAndPan (const AnalogParameterTable& p, const VoiceModulation& m, float* amp1, float* amp2,
                                    float* left, float* right) noexcept
{
    // The first 32 samples hold each path at the engine rate.
    float* path1 = buffers[band1].data(); // decimated by `decimate`
    float* path2 = buffers[band2].data();

    for (int i = 0; i < engineBlock; ++i)
    {
        path1[i] *= amp1[i];
        path2[i] *= amp2[i];
    }

    const float key = (m.pitch - 60.0f) * oneTwelfth;
    // Pan setting 0 gives 0.5 (centre), -50 gives 0 and +50 gives 1. Envelope and LFO amounts
    // count half, and keyboard counts per octave from middle C, clamped to 0..1.
    panner1.setPan (clampUnit (p.getValue (P::amp1PanModEnv) * 0.5f * m.amp1EnvFirst + p.getValue (P::amp1PanModLFO1) * 0.5f * m.lfo1
                               + p.getValue (P::amp1PanModKeyboard) * key + (p.getValue (P::amp1Pan) + 50.0f) * 0.01f));
    panner2.setPan (clampUnit (p.getValue (P::amp2PanModEnv) * 0.5f * m.amp2EnvFirst + p.getValue (P::amp2PanModLFO2) * 0.5f * m.lfo2
                               + p.getValue (P::amp2PanModKeyboard) * key + (p.getValue (P::amp2Pan) + 50.0f) * 0.01f));

    // The amplifier envelopes have been applied: their buffers take the right channels.
    Panner::processPair (panner1, path1, path1, amp1, panner2, path2, path2, amp2, engineBlock);

    for (int i = 0; i < engineBlock; ++i)
    {
        // The two paths are summed per channel into the caller's output.
        left[i] = path1[i] + path2[i];
        right[i] = amp1[i] + amp2[i];
    }
}
}
