#pragma once

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/Filter.h"
#include "analog_engine/FilterLanes.h"
#include "analog_engine/Osc.h"
#include "analog_engine/Panner.h"
#include "analog_engine/PitchEnvelope.h"
#include "analog_engine/ResamplerIIRInt.h"

#include <array>

namespace analog
{
struct OscillatorRows;
struct FilterRows;

/** What the modulation half of a voice hands its audio path for one block. */
struct VoiceModulation
{
    float lfo1 = 0.0f, lfo2 = 0.0f; ///< the voice LFOs, after their delay/attack envelopes
    float filterEnv1 = 0.0f;        ///< e1: filter-1 envelope (velocity-scaled or shared)
    float filterEnv2 = 0.0f;        ///< e2
    float amp1EnvFirst = 0.0f;      ///< first sample of amp1Env this block, before gain
    float amp2EnvFirst = 0.0f;
    float vibrato = 0.0f;        ///< semitones / 2 (the path doubles it)
    float glideTime = 0.0f;      ///< seconds, for the oscillators
    bool glideSkipped = false;   ///< the oscillators jump to their new pitch
    float pitch = 60.0f;         ///< note number plus keyboard error
    float previousPitch = 60.0f; ///< pitch of the previous note (glide per octave)
    bool newNote = false;        ///< first block of a note
    int unisonIndex = 0;         ///< the playing note's unison index
    float pitchBendSemitones = 0.0f;
};

/** The sound-making half of a voice: two oscillators with their
    sub-oscillators (hard-sync masters in sync mode), noise with its colour
    filter, the router onto two filter paths, filter 1 (which may feed filter 2)
    and filter 2, each a multimode or formant filter, the decimators from
    88200 Hz to 44100 Hz, the two amplifiers and their panners.

    Per 32-sample engine block the owner calls `process` once (or its stages,
    in order, see below), after it has computed the block's modulation and
    rendered both amplifier envelopes (already multiplied by their smoothed
    gains). Oscillators, noise, router and
    filters run 64 samples at 88200 Hz; cutoff and resonance are set once per
    block; gains, routes and the feed move per sample.

    Thread: audio thread only. Nothing here allocates, locks or throws.
*/
class VoiceAudioPath
{
public:
    static constexpr int engineBlock = timing::blockSize;           ///< samples at the engine rate
    static constexpr int oversampledBlock = timing::voiceBlockSize; ///< samples at the voice rate

    VoiceAudioPath() noexcept;

    /** Applies the fixed rates and settings of the voice's building blocks. */
    void prepare() noexcept;

    /** Note start: restarts the oscillators (sub1, sub2, osc1, osc2, noise:
        ten generator draws), clears every filter and decimator, restarts the
        pitch envelopes and makes the panners jump. */
    void reset() noexcept;

    /** `reset` in two halves: the sources (oscillator restarts with their
        generator draws, pitch envelopes), then the processing state (filters,
        decimators, panners). A voice that starts a waiting note at the end of
        `renderSources` restarts the sources at once but clears the
        processing only after `finish`, as the rest of its block still runs. */
    void restartSources() noexcept;
    void clearProcessing() noexcept;

    /** Renders one block into `left` and `right` (32 samples each, overwritten).
        `amp1` and `amp2` hold this block's amplifier envelopes times their
        gains; they are used as scratch afterwards. The same as the four
        stages below with the queued filters run after each of the first three. */
    void process (const AnalogParameterTable& parameters, const AnalogParameterTable::ChangeFlags& changed,
                  const VoiceModulation& modulation, float* amp1, float* amp2,
                  float* left, float* right) noexcept;

    // The stages of `process`, so that the engine can run the filters and
    // decimators of several voices side by side: each stage but the last queues
    // its work on `lanes`, and the caller runs it before the next stage. Only
    // `renderSources` draws from the engine's generator. The arguments are
    // those of `process`.
    void renderSources (const AnalogParameterTable& parameters, const VoiceModulation& modulation, FilterLanes& lanes) noexcept;
    void routeToFilter1 (const AnalogParameterTable& parameters, const AnalogParameterTable::ChangeFlags& changed,
                         const VoiceModulation& modulation, FilterLanes& lanes) noexcept;
    void feedFilter2 (const AnalogParameterTable& parameters, const AnalogParameterTable::ChangeFlags& changed,
                      const VoiceModulation& modulation, FilterLanes& lanes) noexcept;
    void decimate (DecimatorLanes& lanes) noexcept;
    void finish (const AnalogParameterTable& parameters, const VoiceModulation& modulation, float* amp1, float* amp2,
                 float* left, float* right) noexcept;

private:
    using Block = std::array<float, oversampledBlock>;

    struct SmoothedGain
    {
        float value = 0.0f;
        float target = 0.0f;
    };

    struct OscillatorParts
    {
        Osc& osc;
        Osc& sub;
        PitchEnvelope& pitchEnv;
        SmoothedGain& gain;
        SmoothedGain& subGain;
        float* out;
    };

    struct FilterParts
    {
        Filter& filter;
        Filter& bandTwo;
        Filter& bandThree;
    };

    void computeTargets (const AnalogParameterTable& p) noexcept;
    void jumpToTargets() noexcept;
    void renderOscillator (const AnalogParameterTable& p, const OscillatorRows& rows, const OscillatorParts& parts,
                           const VoiceModulation& m, float lfo) noexcept;
    void renderSynced (const OscillatorParts& parts) noexcept;
    void renderWithSub (const OscillatorParts& parts) noexcept;
    void applyGain (SmoothedGain& gain, float* out) noexcept;
    /** A formant path's band gains, for mixing its bus once the bands have run. */
    struct FormantGains
    {
        std::array<float, 3> gains {};
        bool active = false;
    };

    void renderNoise (const AnalogParameterTable& p, FilterLanes& lanes) noexcept;
    void route() noexcept;
    FormantGains prepareFilter (const AnalogParameterTable& p, const AnalogParameterTable::ChangeFlags& changed,
                                const FilterRows& rows, const FilterParts& parts, float env, float lfo, float pitch,
                                float cutoff, float* bus, FilterLanes& lanes) noexcept;
    void finishFilter (const FormantGains& formant, float* bus) noexcept;
    void feedPath2() noexcept;
    void amplifyAndPan (const AnalogParameterTable& p, const VoiceModulation& m, float* amp1, float* amp2,
                        float* left, float* right) noexcept;

    Osc osc1, osc2, sub1, sub2, noiseOsc;
    PitchEnvelope pitchEnv1, pitchEnv2;
    Filter filter1, filter1Band2, filter1Band3, filter2, filter2Band2, filter2Band3, noiseFilter;
    ResamplerIIRInt decimator1, decimator2;
    Panner panner1, panner2;

    float gainSmoothing = 0.9977375f;
    SmoothedGain osc1Gain, sub1Gain, osc2Gain, sub2Gain;
    SmoothedGain osc1Route, osc2Route, noiseRoute, filter1ToFilter2;

    float cutoff1 = 0.0f;                      // this block's filter-1 cutoff (Follow reads it)
    FormantGains formantGains1, formantGains2; // this block's formant mixes, if any

    // B0 osc 1, B1 osc 2, B2 sub/noise, B3 bus 1, B4 bus 2, B5..B7 formant bands;
    // B2..B4 first carry the sync information.
    std::array<Block, 8> buffers {};
};
}
