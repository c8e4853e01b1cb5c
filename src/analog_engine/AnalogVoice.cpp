#include "analog_engine/AnalogVoice.h"

#include "analog_engine/FastMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace analog;
namespace P = AnalogParam;

namespace
{
constexpr float oneTwelfth = 0.083333336f;
constexpr float velocityScale = 0.007874016f; // 1/127: (velocity - 64) becomes about -0.5..0.5
constexpr float degreesToTurns = 0.0027777778f;

/** A bipolar per-note deviation from one generator draw: u * 2^-31 - 1, in [-1, 1). */
float drawDeviation() noexcept
{
    return static_cast<float> (engineRandom().next()) * 4.656613e-10f - 1.0f;
}

/** Sustain times from 1000 s on hold the sustain for ever. */
float sustainSeconds (float seconds) noexcept
{
    return seconds < 1000.0f ? seconds : Env::holdForever;
}

/** The rows one note envelope reads; -1 where an envelope has no such row. */
struct EnvelopeRows
{
    int slope, attack, decay, sustain, sustainTime, release, free, loop, velAtt, velEnv, legato;
};

constexpr EnvelopeRows filter1Rows { P::filter1EnvSlope, P::filter1EnvAttack, P::filter1EnvDecay, P::filter1EnvSustain,
                                     P::filter1EnvSustainTime, P::filter1EnvRelease, P::filter1EnvFree, P::filter1EnvLoop,
                                     P::filter1EnvVelAtt, P::filter1EnvVelEnv, P::filter1EnvLegato };
constexpr EnvelopeRows filter2Rows { P::filter2EnvSlope, P::filter2EnvAttack, P::filter2EnvDecay, P::filter2EnvSustain,
                                     P::filter2EnvSustainTime, P::filter2EnvRelease, P::filter2EnvFree, P::filter2EnvLoop,
                                     P::filter2EnvVelAtt, P::filter2EnvVelEnv, P::filter2EnvLegato };
constexpr EnvelopeRows amp1Rows { P::amp1Slope, P::amp1Attack, P::amp1Decay, P::amp1Sustain, P::amp1SustainTime,
                                  P::amp1Release, P::amp1Free, P::amp1Loop, P::amp1VelAtt, P::amp1VelEnv, -1 };
constexpr EnvelopeRows amp2Rows { P::amp2Slope, P::amp2Attack, P::amp2Decay, P::amp2Sustain, P::amp2SustainTime,
                                  P::amp2Release, P::amp2Free, P::amp2Loop, P::amp2VelAtt, P::amp2VelEnv, -1 };

/** Writes a note envelope's settings (each only marks a change when it differs). */
void configureNoteEnvelope (const AnalogParameterTable& p, Env& env, const EnvelopeRows& rows, int velocity) noexcept
{
    const float curve = p.getValue (rows.slope) >= 0.5f ? 0.2f : 0.5f;
    env.setAttackCurve (curve);
    env.setDecayCurve (curve);
    env.setSustainCurve (curve);
    env.setReleaseCurve (curve);

    // Harder notes attack faster: velocity 127 with Vel_Att 100 shortens the attack by about 2^-37.
    const float velocityExponent = p.getValue (rows.velAtt) * -0.375f * (static_cast<float> (velocity) * 0.015625f - 1.0f);
    env.setAttackTime (p.getValue (rows.attack) * 0.001f * fastExp2 (velocityExponent));
    env.setDecayTime (p.getValue (rows.decay) * 0.001f);
    env.setSustainLevel (p.getValue (rows.sustain));
    env.setSustainTime (sustainSeconds (p.getValue (rows.sustainTime)));
    env.setReleaseTime (p.getValue (rows.release) * 0.001f);

    const bool free = p.getValue (rows.free) >= 0.5f;
    const int loop = static_cast<int> (p.getValue (rows.loop));
    env.setOneShot (loop != 4 && free);
    env.setFreeRun (free);
    env.setLoopMode (loop - 1);
}

/** Whether a released key closes this envelope's gate now (see process, step 2). */
bool gateClosesOnRelease (const AnalogParameterTable& p, const Env& env, const EnvelopeRows& rows) noexcept
{
    const int loop = static_cast<int> (p.getValue (rows.loop));
    const int stage = env.getStage();
    const bool attackOrDecay = stage == Env::attack || stage == Env::decay;

    return p.getValue (rows.free) < 0.5f
        || loop == 4
        || (loop == 3 && ! (attackOrDecay || stage == Env::release))
        || (loop == 2 && ! attackOrDecay);
}

void prepareControlLfo (Osc& lfo) noexcept
{
    lfo.prepare (Osc::controlRate);
    for (int w = 0; w < Osc::numWaveforms; ++w)
        lfo.setLevel (static_cast<Osc::Waveform> (w), 0.0f);
    lfo.setLevel (Osc::Waveform::sine, 1.0f);
    lfo.setGlideTime (0.0f);
    lfo.setBandLimited (false);
    lfo.setNoiseScaled (false);
    lfo.setSyncEnabled (false);
    lfo.setIncrement (0.0f);
}

void prepareEnvelope (Env& env, const Env::Setup& setup) noexcept
{
    env.prepare (setup);
    env.setStartLevel (0.0f);
    env.setSustainEndLevel (0.0f);
    env.setReleaseLevel (0.0f);
}

/** An envelope that runs its delay and attack and then holds 1 for the note. */
void prepareOnsetEnvelope (Env& env) noexcept
{
    prepareEnvelope (env, Env::controlRate);
    env.setAttackCurve (0.5f);
    env.setDecayCurve (0.5f);
    env.setReleaseCurve (0.5f);
    env.setSustainLevel (1.0f);
}

/** Sets a voice LFO's waveform from "LFOn Waveform": 1 sine, 2 triangle, 3 pulse,
    4 sample-and-hold, anything else smooth random. */
void setLfoWaveform (Osc& lfo, int waveform) noexcept
{
    using W = Osc::Waveform;
    const W chosen = waveform == 1 ? W::sine
                   : waveform == 2 ? W::triangle
                   : waveform == 3 ? W::pulse
                   : waveform == 4 ? W::sampleHold
                                   : W::smoothRandom;

    for (auto w : { W::sine, W::triangle, W::pulse, W::sampleHold, W::smoothRandom })
        lfo.setLevel (w, w == chosen ? 1.0f : 0.0f);
}
}

//==============================================================================
AnalogVoice::AnalogVoice() noexcept = default;

void AnalogVoice::setSampleRate (float, int) noexcept
{
    engineRate = analog::timing::engineRate;
    blockSize = analog::timing::blockSize;
    gainSmoothing = 0.9977375f;

    audioPath.prepare();

    prepareControlLfo (vibratoLfo);
    prepareControlLfo (voiceLfo1);
    prepareControlLfo (voiceLfo2);

    prepareEnvelope (amp1Env, Env::audioRate);
    prepareEnvelope (amp2Env, Env::audioRate);
    prepareEnvelope (filter1Env, Env::controlRate);
    prepareEnvelope (filter2Env, Env::controlRate);

    for (auto* env : { &amp1Env, &amp2Env, &filter1Env, &filter2Env })
        env->setHardRestart (false);

    prepareOnsetEnvelope (vibratoEnv);
    prepareOnsetEnvelope (lfo1Env);
    prepareOnsetEnvelope (lfo2Env);

    previousPitch = 60.0f;
}

void AnalogVoice::reset (char resetAmp1, char resetAmp2, char clearLegato) noexcept
{
    processingClearPending = false;
    audioPath.reset(); // restarts sub1, sub2, osc1, osc2 and the noise first
    resetRest (resetAmp1, resetAmp2, clearLegato);
}

void AnalogVoice::resetRest (char resetAmp1, char resetAmp2, char clearLegato) noexcept
{
    vibratoLfo.restart();
    voiceLfo1.restart();
    voiceLfo2.restart();

    if (resetAmp1 != 0)
        amp1Env.returnToIdle();
    if (resetAmp2 != 0)
        amp2Env.returnToIdle();

    for (auto* env : { &filter1Env, &filter2Env, &vibratoEnv, &lfo1Env, &lfo2Env })
        env->returnToIdle();

    for (auto* env : { &vibratoEnv, &lfo1Env, &lfo2Env })
        env->setGate (true);

    newNote = true;
    if (clearLegato != 0)
        legato = false;
    stealFade = 0.0f;
    fadeCompleted = false;
    silencing = false;
    lfo1LastOffset = lfo2LastOffset = 0.0f;
}

void AnalogVoice::noteOn (char newNote_, char newVelocity, char newUnisonIndex, char newLayer,
                          NoteQueue* newOrigin, unsigned long long newTimeToken) noexcept
{
    // Free or not as the allocator saw it, before the new key goes down: a
    // free-running envelope that has played out keeps its gate open, so with
    // the key down the voice would look busy, take a note played from
    // silence for a steal and keep that envelope for legato, where its open
    // gate never starts it again.
    const bool keyWasHeld = getGate() != 0;
    const bool wasFree = isFree();
    const bool anotherWaits = noteWaits();
    Voice::noteOn (newNote_, newVelocity, newUnisonIndex, newLayer, newOrigin, newTimeToken);

    if (! wasFree)
    {
        // Taken over while sounding: the old note fades out first and the new
        // one starts at the end of the fade (finishBlock). A voice already
        // fading to silence fades on from its level.
        if (! silencing)
            stealFade = 1.0f;
        silencing = false;

        // Legato is a note played over a held key. A note after a rest starts
        // every envelope, even when an amplifier still sounds (a release, or
        // a free-running loop) and so kept the voice busy through the rest.
        // A note that replaces one still waiting for the fade is legato only
        // when that one was too: the envelopes kept are the sounding note's.
        legato = keyWasHeld && (legato || ! anotherWaits);
        return;
    }

    playingNote = note;
    playingVelocity = velocity;
    playingUnisonIndex = unisonIndex;
    reset (1, 1, 1);
    openNoteGates();
}

void AnalogVoice::silence() noexcept
{
    noteOff();
    if (isFree())
        return;

    if (! (stealFade > 0.0f))
        stealFade = 1.0f;
    silencing = true;
}

bool AnalogVoice::isFree() const noexcept
{
    // An amplifier is done when it is off, or when its envelope is idle or
    // finished and nothing will open it again: its gate is closed, or its key
    // is up. While the key is held the voice stays busy even when the
    // amplifier has run out (a one-shot, or a sustain that has fallen away):
    // a free voice would make its held note look voiceless, and the next key
    // event would hand it fresh voices and start it again. A free-running
    // envelope keeps its gate open after the key is up, so for it the key
    // decides, or the voice would never come free. The open gate of a note
    // before its first block (idle, about to start) keeps the voice busy.
    auto ampDone = [this] (int enabledRow, const Env& env) {
        if (parameters != nullptr && parameters->getValue (enabledRow) < 0.5f)
            return true;

        const int stage = env.getStage();
        if (stage != Env::idle && stage != Env::finished)
            return false;

        // A note waiting for the steal fade holds the voice: the old note's
        // release may end inside the fade, and the fade must go on to start it.
        if (noteWaits())
            return false;

        return ! env.getGate() || (getGate() == 0 && ! newNote);
    };

    return ampDone (P::amp1Enabled, amp1Env) && ampDone (P::amp2Enabled, amp2Env);
}

void AnalogVoice::openNoteGates() noexcept
{
    for (auto* env : { &filter1Env, &filter2Env, &amp1Env, &amp2Env })
        env->setGate (true);
}

//==============================================================================
void AnalogVoice::process (float* left, float* right, const VoiceBlockInputs& inputs) noexcept
{
    analog::FilterLanes lanes;
    beginBlock (inputs, lanes);
    lanes.run (VoiceAudioPath::oversampledBlock);
    routeToFilter1 (lanes);
    lanes.run (VoiceAudioPath::oversampledBlock);
    feedFilter2 (lanes);
    lanes.run (VoiceAudioPath::oversampledBlock);
    analog::DecimatorLanes decimators;
    decimate (decimators);
    decimators.run (VoiceAudioPath::oversampledBlock);
    endBlock (left, right);
}

void AnalogVoice::beginBlock (const VoiceBlockInputs& inputs, analog::FilterLanes& lanes) noexcept
{
    blockChanges = inputs.changed;
    if (parameters == nullptr || blockChanges == nullptr)
        return;

    VoiceModulation& m = blockModulation;
    m = {};

    closeGates();
    computeAmpTargets();
    drawKeyboardError();
    renderVoiceLfos (inputs, m.lfo1, m.lfo2);
    computeAmpGainTargets (m.lfo1, m.lfo2);

    if (newNote)
        startNoteTimings();

    float* a1 = ampEnvelopes[0].data();
    float* a2 = ampEnvelopes[1].data();
    renderEnvelopes (inputs, m.filterEnv1, m.filterEnv2, a1, a2);
    m.amp1EnvFirst = amp1FirstSample;
    m.amp2EnvFirst = amp2FirstSample;
    applyStealFade (a1, a2);

    m.vibrato = renderVibrato (inputs);
    m.pitch = pitch;
    m.previousPitch = previousPitch;
    m.newNote = newNote;
    m.unisonIndex = playingUnisonIndex;
    m.pitchBendSemitones = inputs.pitchBendSemitones;
    setupGlide (m);

    audioPath.renderSources (*parameters, m, lanes);

    // The last of this block's generator draws: what follows reads only the
    // block's modulation and the audio path's processing state.
    finishBlock();
}

void AnalogVoice::routeToFilter1 (analog::FilterLanes& lanes) noexcept
{
    if (parameters != nullptr && blockChanges != nullptr)
        audioPath.routeToFilter1 (*parameters, *blockChanges, blockModulation, lanes);
}

void AnalogVoice::feedFilter2 (analog::FilterLanes& lanes) noexcept
{
    if (parameters != nullptr && blockChanges != nullptr)
        audioPath.feedFilter2 (*parameters, *blockChanges, blockModulation, lanes);
}

void AnalogVoice::decimate (analog::DecimatorLanes& lanes) noexcept
{
    if (parameters != nullptr && blockChanges != nullptr)
        audioPath.decimate (lanes);
}

void AnalogVoice::endBlock (float* left, float* right) noexcept
{
    if (parameters == nullptr || blockChanges == nullptr)
    {
        std::fill_n (left, blockSize, 0.0f);
        std::fill_n (right, blockSize, 0.0f);
        return;
    }

    audioPath.finish (*parameters, blockModulation, ampEnvelopes[0].data(), ampEnvelopes[1].data(), left, right);

    if (std::exchange (processingClearPending, false))
        audioPath.clearProcessing();
}

void AnalogVoice::closeGates() noexcept
{
    if (getGate() != 0)
        return;

    // clang-format off
    const auto& p = *parameters;
    if (gateClosesOnRelease (p, filter1Env, filter1Rows)) filter1Env.setGate (false);
    if (gateClosesOnRelease (p, filter2Env, filter2Rows)) filter2Env.setGate (false);
    if (gateClosesOnRelease (p, amp1Env, amp1Rows))       amp1Env.setGate (false);
    if (gateClosesOnRelease (p, amp2Env, amp2Rows))       amp2Env.setGate (false);
    // clang-format on
}

void AnalogVoice::computeAmpTargets() noexcept
{
    // The level's minimum, -41 dB, means silence rather than -41 dB.
    auto baseGain = [this] (int enabledRow, int levelRow) {
        const float level = value (levelRow);
        return isOn (enabledRow) && level > -41.0f ? dbToGain (level) : 0.0f;
    };

    amp1BaseGain = baseGain (P::amp1Enabled, P::amp1Level);
    amp2BaseGain = baseGain (P::amp2Enabled, P::amp2Level);
}

void AnalogVoice::drawKeyboardError() noexcept
{
    if (! newNote)
        return;

    previousPitch = pitch;
    pitch = static_cast<float> (playingNote) + drawDeviation() * (value (P::keyboardError) * 0.01f * 0.125f);
}

void AnalogVoice::renderVoiceLfos (const VoiceBlockInputs& inputs, float& lfo1, float& lfo2) noexcept
{
    // clang-format off
    struct LfoRows { int enabled, pulseWidth, waveform, offset, retrig, delay, attack; };
    static constexpr LfoRows rows1 { P::lfo1Enabled, P::lfo1PulseWidth, P::lfo1Waveform, P::lfo1Offset, P::lfo1Retrig, P::lfo1Delay, P::lfo1Attack };
    static constexpr LfoRows rows2 { P::lfo2Enabled, P::lfo2PulseWidth, P::lfo2Waveform, P::lfo2Offset, P::lfo2Retrig, P::lfo2Delay, P::lfo2Attack };
    // clang-format on

    auto render = [this] (const LfoRows& rows, Osc& lfo, Env& onset, float rate, float enginePhase, float& lastOffset) {
        const float offset = value (rows.offset) * degreesToTurns;
        float raw = 0.0f;

        if (isOn (rows.enabled))
        {
            lfo.setPulseWidth (value (rows.pulseWidth) * 0.01f);
            setLfoWaveform (lfo, static_cast<int> (value (rows.waveform)));
            lfo.setFrequency (rate);

            // With Retrig the voice runs its own clock from the note start, else
            // the engine's; either way shifted by the offset.
            const float clock = isOn (rows.retrig) ? lfo.getPhase() - lastOffset : enginePhase;
            float phase = std::fmod (offset + clock, 1.0f);
            if (phase < 0.0f)
                phase += 1.0f; // an offset turned down can take the clock below 0
            lfo.setPhase (phase);
            lfo.process (nullptr, nullptr, nullptr, &raw, nullptr, nullptr, nullptr);
        }

        lastOffset = offset;

        onset.setDelayTime (value (rows.delay) * 0.001f);
        onset.setAttackTime (value (rows.attack) * 0.001f);
        float shape = 0.0f;
        onset.process (&shape);
        return shape * raw;
    };

    lfo1 = render (rows1, voiceLfo1, lfo1Env, inputs.lfo1Rate, inputs.lfo1Phase, lfo1LastOffset);
    lfo2 = render (rows2, voiceLfo2, lfo2Env, inputs.lfo2Rate, inputs.lfo2Phase, lfo2LastOffset);
}

void AnalogVoice::computeAmpGainTargets (float lfo1, float lfo2) noexcept
{
    const float v = (static_cast<float> (playingVelocity) - 64.0f) * velocityScale;
    const float k = (pitch - 60.0f) * oneTwelfth;

    amp1GainTarget = std::max (0.0f, amp1BaseGain * (value (P::amp1LevelModLFO1) * lfo1 + 1.0f)
                                         * fastExp2 (value (P::amp1VelEnv) * v + value (P::amp1LevelModKeyboard) * k));
    amp2GainTarget = std::max (0.0f, amp2BaseGain * (value (P::amp2LevelModLFO2) * lfo2 + 1.0f)
                                         * fastExp2 (value (P::amp2VelEnv) * v + value (P::amp2LevelModKeyboard) * k));
}

void AnalogVoice::startNoteTimings() noexcept
{
    amp1Gain = amp1GainTarget;
    amp2Gain = amp2GainTarget;

    // Unison voices enter one after another: slots 0..n-1 from the indices
    // 1, 3, 5... and -1, -3, ... (or 0, 2, ... and -2, ...).
    const int slot = playingUnisonIndex >= 0 ? playingUnisonIndex : -playingUnisonIndex - 1;
    const float delaySeconds = static_cast<float> (slot) * 0.001f * value (P::unisonDelay);
    amp1Env.setDelayTime (delaySeconds);
    amp2Env.setDelayTime (delaySeconds);
}

void AnalogVoice::renderEnvelopes (const VoiceBlockInputs& inputs, float& e1, float& e2, float* a1, float* a2) noexcept
{
    const auto& p = *parameters;
    const int vel = playingVelocity;
    const float velocityOffset = (static_cast<float> (vel) - 64.0f) * velocityScale;

    auto filterEnvelope = [&] (Env& env, const EnvelopeRows& rows, float shared) {
        configureNoteEnvelope (p, env, rows, vel);
        float sample = 0.0f;
        env.process (&sample);
        return p.getValue (rows.legato) < 0.5f ? sample * fastExp2 (velocityOffset * p.getValue (rows.velEnv)) : shared;
    };

    e1 = filterEnvelope (filter1Env, filter1Rows, inputs.sharedFilterEnv1);
    e2 = filterEnvelope (filter2Env, filter2Rows, inputs.sharedFilterEnv2);

    // Both envelopes first, then both gains in one loop: two independent
    // smoothing chains side by side, each step as it was.
    configureNoteEnvelope (p, amp1Env, amp1Rows, vel);
    amp1Env.process (a1);
    amp1FirstSample = a1[0];
    configureNoteEnvelope (p, amp2Env, amp2Rows, vel);
    amp2Env.process (a2);
    amp2FirstSample = a2[0];

    const float target1 = amp1GainTarget, target2 = amp2GainTarget, smoothing = gainSmoothing;
    float gain1 = amp1Gain, gain2 = amp2Gain;
    for (int i = 0; i < blockSize; ++i)
    {
        gain1 = target1 + (gain1 - target1) * smoothing;
        a1[i] *= gain1;
        gain2 = target2 + (gain2 - target2) * smoothing;
        a2[i] *= gain2;
    }
    amp1Gain = gain1;
    amp2Gain = gain2;
}

void AnalogVoice::applyStealFade (float* a1, float* a2) noexcept
{
    if (! (stealFade > 0.0f))
        return;

    // A steal: 1 ms at the engine rate, 44.1 samples, so the fade ends in the
    // second block. All sound off: long enough not to click.
    const float step = silencing ? 1.0f / (engineRate * silenceFadeSeconds) : 1.0f / (engineRate * 0.001f);
    for (int i = 0; i < blockSize; ++i)
    {
        stealFade = std::max (stealFade - step, 0.0f);
        a1[i] *= stealFade;
        a2[i] *= stealFade;
    }

    fadeCompleted = stealFade == 0.0f;
}

float AnalogVoice::renderVibrato (const VoiceBlockInputs& inputs) noexcept
{
    if (newNote)
    {
        for (auto& error : vibratoErrors)
            error = drawDeviation() * value (P::vibratoError) * 0.001f;
    }

    if (! isOn (P::vibratoEnabled))
        return 0.0f;

    const auto& r = vibratoErrors;
    vibratoEnv.setDelayTime (std::max (0.0f, (r[0] + 1.0f) * value (P::vibratoDelay) * 0.001f));
    vibratoEnv.setAttackTime (std::max (0.0f, (r[1] + 1.0f) * value (P::vibratoAttack) * 0.001f));
    float onset = 0.0f;
    vibratoEnv.process (&onset);

    vibratoLfo.setFrequency (std::max (0.0f, (r[2] + 1.0f) * value (P::vibratoRate)));
    vibratoDepth = std::max (0.0f, (r[3] + 1.0f) * value (P::vibratoAmount));
    float wave = 0.0f;
    vibratoLfo.process (nullptr, nullptr, nullptr, &wave, nullptr, nullptr, nullptr);

    return (vibratoDepth + value (P::vibratoMWAmt)) * 0.01f * onset * wave * inputs.modWheelAmount;
}

void AnalogVoice::setupGlide (VoiceModulation& m) noexcept
{
    if (newNote)
    {
        glideSeconds = isOn (P::glissandoEnabled) ? value (P::glissandoTime) * 0.01f : 0.0f;
        if (isOn (P::glissandoMode))
            glideSeconds *= std::abs (pitch - previousPitch) * oneTwelfth; // the time is per octave

        glideSkipped = ! legato && isOn (P::glissandoLegato);
    }

    m.glideTime = glideSeconds;
    m.glideSkipped = glideSkipped;
}

void AnalogVoice::finishBlock() noexcept
{
    if (! fadeCompleted)
    {
        newNote = false;
        return;
    }

    if (silencing)
    {
        // Faded to silence: idle amplifiers with closed gates make the voice
        // free; the next note on it starts from a full reset.
        silencing = false;
        stealFade = 0.0f;
        fadeCompleted = false;
        newNote = false;
        amp1Env.returnToIdle();
        amp2Env.returnToIdle();
        return;
    }

    // The fade-out of the old note is over: start the waiting one. An
    // amplifier in legato keeps its envelope running only for a note played
    // over a held key (see noteOn).
    playingNote = note;
    playingVelocity = velocity;
    playingUnisonIndex = unisonIndex;
    // Mid-block (see beginBlock): the filters, decimators and panners still
    // have this block to finish, so they are cleared at its end.
    audioPath.restartSources();
    const bool keepAmp1 = legato && amp1Legato, keepAmp2 = legato && amp2Legato;
    resetRest (keepAmp1 ? 0 : 1, keepAmp2 ? 0 : 1, 0);
    processingClearPending = true;
    openNoteGates();
}
