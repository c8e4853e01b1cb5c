#include "SoundCheck.h"

#include "analog_engine/FastMath.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace soundcheck
{
namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;

Performance sequence (std::initializer_list<int> notes, double step, double gate, double firstLength = 0.0)
{
    Performance p;
    double t = 0.0;
    for (const auto note : notes)
    {
        const auto length = firstLength > 0.0 && p.events.empty() ? firstLength : gate;
        p.events.push_back ({ t, note, true });
        p.events.push_back ({ t + length, note, false });
        p.lastRelease = t + length;
        t += step;
    }
    std::stable_sort (p.events.begin(), p.events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return p;
}

Performance held (std::initializer_list<int> notes, double seconds)
{
    Performance p;
    for (const auto note : notes)
        p.events.push_back ({ 0.0, note, true });
    for (const auto note : notes)
        p.events.push_back ({ seconds, note, false });
    p.lastRelease = seconds;
    return p;
}
} // namespace

Performance performanceFor (factorypresets::CheckPattern pattern)
{
    using factorypresets::CheckPattern;

    // clang-format off
    switch (pattern)
    {
        case CheckPattern::chord:  return held ({ 48, 55, 60, 64 }, 2.5);
        case CheckPattern::note:   return held ({ 60 }, 2.5);
        // Legato: each key goes down as the previous one comes up.
        case CheckPattern::phrase: return sequence ({ 60, 62, 64, 67, 65, 64, 62, 60 }, 0.3, 0.3);
        case CheckPattern::bass:   return sequence ({ 36, 36, 43, 39, 36, 48, 46, 43 }, 0.25, 0.2);
        case CheckPattern::hits:   return sequence ({ 36, 38, 42, 45, 36, 42, 38, 50 }, 0.3, 0.1);
        case CheckPattern::pulses: return sequence ({ 48, 55, 60, 63, 48, 55, 60, 63, 48, 55, 60, 63, 48, 55, 60, 63 }, 0.125, 0.06);
    }
    // clang-format on
    return {};
}

Performance singleKey (int note, int velocity)
{
    auto p = held ({ note }, 2.5);
    p.velocity = velocity;
    return p;
}

std::vector<int> sweptKeys()
{
    std::vector<int> keys { 0 };
    for (int note = 60 % 7; note < 128; note += 7)
        keys.push_back (note);
    keys.push_back (127);
    return keys;
}

namespace
{
bool everyVoiceIsFree (const AnalogPluginProcessor& processor)
{
    for (int v = 0; v < Analog::numVoices; ++v)
        if (! processor.synthEngine.getVoice (v).isFree())
            return false;
    return true;
}

/** Plays `performance` block by block, handing each block's two channels to
    `take`, up to `afterRelease` seconds after the last key-up; with
    `untilFree`, only until the end of the first block after it in which
    every voice has stopped. */
template <typename Take>
void perform (AnalogPluginProcessor& processor, const Performance& performance, double afterRelease, bool untilFree, Take&& take)
{
    const auto total = (int) std::ceil ((performance.lastRelease + afterRelease) * sampleRate);
    const auto released = (int) std::ceil (performance.lastRelease * sampleRate);

    // Noise, random LFOs and per-note deviations draw from the engine's one
    // generator, which runs on through the whole program: each performance
    // starts it afresh, so what a preset measures does not depend on what
    // was played before it (nor on which presets a sanitizer build skips).
    analog::engineRandom() = analog::RandomGenerator();

    juce::AudioBuffer<float> buffer (2, blockSize);
    size_t next = 0;
    for (int start = 0; start < total; start += blockSize)
    {
        const auto n = std::min (blockSize, total - start);
        juce::MidiBuffer midi;

        for (; next < performance.events.size() && performance.events[next].seconds * sampleRate < start + n; ++next)
        {
            const auto& e = performance.events[next];
            const auto offset = juce::jlimit (0, n - 1, (int) (e.seconds * sampleRate) - start);
            midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) performance.velocity)
                                : juce::MidiMessage::noteOff (1, e.note),
                           offset);
        }

        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);
        take (buffer.getReadPointer (0), buffer.getReadPointer (1), n);

        if (untilFree && start + n > released && everyVoiceIsFree (processor))
            break;
    }
}
} // namespace

audiotake::Take render (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds)
{
    audiotake::Take take;
    take.rate = sampleRate;
    perform (processor, performance, tailSeconds + 0.5, false, [&take] (const float* left, const float* right, int n) {
        take.left.insert (take.left.end(), left, left + n);
        take.right.insert (take.right.end(), right, right + n);
    });
    return take;
}

Measurement play (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds)
{
    const auto take = render (processor, performance, tailSeconds);
    const auto& left = take.left;
    const auto& right = take.right;

    Measurement m;
    const auto releaseEnd = (size_t) ((performance.lastRelease) * sampleRate);
    const auto tailEnd = (size_t) ((performance.lastRelease + tailSeconds) * sampleRate);
    double sum = 0.0;

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto l = left[i], r = right[i];
        m.finite = m.finite && std::isfinite (l) && std::isfinite (r);
        const auto a = std::max (std::abs (l), std::abs (r));
        m.peak = std::max (m.peak, a);
        if (i < releaseEnd)
            sum += 0.5 * (l + r);
        if (i >= tailEnd)
            m.peakAfterTail = std::max (m.peakAfterTail, a);
    }
    m.dcOffset = (float) (sum / (double) std::max<size_t> (1, releaseEnd));

    // Loudness: the loudest 400 ms window, stepped by 100 ms.
    const auto window = (size_t) (0.4 * sampleRate), hop = (size_t) (0.1 * sampleRate);
    for (size_t start = 0; start + window <= left.size(); start += hop)
    {
        double power = 0.0;
        for (size_t i = start; i < start + window; ++i)
            power += 0.5 * ((double) left[i] * left[i] + (double) right[i] * right[i]);
        const auto db = (float) (10.0 * std::log10 (power / (double) window + 1.0e-20));
        m.loudnessDb = std::max (m.loudnessDb, db);
    }

    return m;
}

float peakOf (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds)
{
    // A fresh engine, as a preset load leaves it (LFOs restarted, voices
    // cleared), and time for the output gain, which glides up from below
    // after a reset, to settle, so that a hit on the first beat counts fully.
    processor.synthEngine.reset();
    perform (processor, {}, 0.3, false, [] (const float*, const float*, int) {});

    float peak = 0.0f;
    perform (processor, performance, tailSeconds, true, [&peak] (const float* left, const float* right, int n) {
        for (int i = 0; i < n; ++i)
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
    });
    return peak;
}
} // namespace soundcheck
