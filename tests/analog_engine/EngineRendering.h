#pragma once

#include "analog_engine/Analog.h"
#include "analog_engine/FastMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

/** Helpers that drive a whole engine the way the processor does. */
namespace engine_rendering
{
/** An engine prepared for `rate`, with the shared random generator restarted
    first, so two engines made this way render the same samples. (The engine
    is large: it lives on the heap.) */
inline std::unique_ptr<Analog> makeEngine (float rate)
{
    analog::engineRandom() = analog::RandomGenerator {};
    auto engine = std::make_unique<Analog>();
    engine->setSampleRate (rate);
    return engine;
}

struct Stereo
{
    std::vector<float> left, right;
};

/** Renders `total` samples in calls of `callSize`. Before each call that starts
    at sample s, `atSample(s)` may send notes or change parameters. */
inline Stereo render (Analog& engine, int total, int callSize,
                      const std::function<void (int)>& atSample = {}, double bpm = 120.0)
{
    Stereo out { std::vector<float> (static_cast<std::size_t> (total)), std::vector<float> (static_cast<std::size_t> (total)) };

    for (int s = 0; s < total; s += callSize)
    {
        if (atSample)
            atSample (s);

        const int n = std::min (callSize, total - s);
        engine.process (out.left.data() + s, out.right.data() + s, n, bpm, 0.0);
    }

    return out;
}

/** The largest magnitude of `x` from sample `from` on. */
inline float peak (const std::vector<float>& x, int from = 0)
{
    float p = 0.0f;
    for (std::size_t i = static_cast<std::size_t> (from); i < x.size(); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}

/** Frequency of a clean periodic signal from its rising zero crossings
    (linearly interpolated) between `from` and the end. */
inline double measureFrequency (const std::vector<float>& x, int from, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (std::size_t i = static_cast<std::size_t> (from) + 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = static_cast<double> (i - 1) + x[i - 1] / static_cast<double> (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

/** Sets a parameter in its own units. */
inline void set (Analog& engine, AnalogParam::Index index, float value)
{
    engine.setParameterValue (index, value);
}

/** A plain sine on oscillator 1 through an open filter, no modulation that
    moves the pitch: what a tuning measurement needs. */
inline void useSinePatch (Analog& engine)
{
    set (engine, AnalogParam::osc1Waveform, 1.0f);
    set (engine, AnalogParam::filter1Enabled, 0.0f);
    set (engine, AnalogParam::amp1Attack, 0.0f);
}

/** The heaviest work a patch can ask of every voice: saw with sub, pulse in
    sync, noise, both filters busy (filter 2 following filter 1), envelope, LFO
    and key modulation everywhere, both amplifiers with pan modulation, both
    LFOs running. `formant` puts both filters in their formant modes. */
inline void useHeavyPatch (Analog& engine, bool formant)
{
    using namespace AnalogParam;
    set (engine, osc1Waveform, 2.0f);
    set (engine, osc1SubSync, 1.0f);
    set (engine, osc1SubLevel, 80.0f);
    set (engine, osc1PitchModLFO1, 0.2f);
    set (engine, osc1PulseWidthLFO1, 0.5f);
    set (engine, osc2Enabled, 1.0f);
    set (engine, osc2Waveform, 3.0f);
    set (engine, osc2SubSync, 2.0f);
    set (engine, osc2SyncRatio, 30.0f);
    set (engine, osc2PitchModLFO2, 0.2f);
    set (engine, osc2PulseWidthLFO2, 0.5f);
    set (engine, osc2F1F2, 0.5f);
    set (engine, noiseEnabled, 1.0f);
    set (engine, noiseF1F2, 0.3f);

    set (engine, filter1Enabled, 1.0f);
    set (engine, filter1Mode, formant ? 9.0f : 2.0f); // LP24
    set (engine, filter1Frequency, 1200.0f);
    set (engine, filter1Resonance, 60.0f);
    set (engine, filter1Drive, 5.0f);
    set (engine, filter1FreqModEnv, 8.0f);
    set (engine, filter1FreqModLFO1, 1.0f);
    set (engine, filter1FreqModKeyboard, 1.0f);
    set (engine, filter1ResModLFO1, 0.5f);
    set (engine, filter1ToF2, 50.0f);

    set (engine, filter2Enabled, 1.0f);
    set (engine, filter2Mode, formant ? 10.0f : 4.0f); // BP12
    set (engine, filter2Follow, 1.0f);
    set (engine, filter2Frequency, 2500.0f);
    set (engine, filter2Resonance, 40.0f);
    set (engine, filter2FreqModEnv, 6.0f);
    set (engine, filter2FreqModLFO2, 1.0f);
    set (engine, filter2FreqModKeyboard, 1.0f);

    set (engine, amp1PanModLFO1, 0.5f);
    set (engine, amp1PanModKeyboard, 0.3f);
    set (engine, amp1LevelModLFO1, 0.3f);
    set (engine, amp2Enabled, 1.0f);
    set (engine, amp2PanModLFO2, 0.5f);
    set (engine, amp2PanModEnv, 0.3f);
    set (engine, amp2LevelModKeyboard, 0.3f);

    set (engine, lfo1Enabled, 1.0f);
    set (engine, lfo1RateFree, 3.0f);
    set (engine, lfo2Enabled, 1.0f);
    set (engine, lfo2Waveform, 2.0f);
    set (engine, lfo2RateFree, 0.7f);
}

/** The power of DFT bin `bin` of the `n` samples at `x`, Hann-windowed
    (Goertzel). */
inline double hannBinPower (const float* x, int n, int bin)
{
    const double coeff = 2.0 * std::cos (2.0 * M_PI * bin / (double) n);
    double s1 = 0.0, s2 = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) n);
        const double s = x[i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }

    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}
}
