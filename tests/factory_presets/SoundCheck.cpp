#include "SoundCheck.h"

#include "analog_engine/FastMath.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace soundcheck
{
namespace
{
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

Performance held (const std::vector<int>& notes, double seconds)
{
    Performance p;
    for (const auto note : notes)
        p.events.push_back ({ 0.0, note, true });
    for (const auto note : notes)
        p.events.push_back ({ seconds, note, false });
    p.lastRelease = seconds;
    return p;
}

/** The chord pattern's shape (48-55-60-64). */
const std::vector<int> spreadShape { 0, 7, 12, 16 };

std::vector<int> transposed (const std::vector<int>& shape, int lowest)
{
    auto keys = shape;
    for (auto& key : keys)
        key += lowest;
    return keys;
}
} // namespace

Performance performanceFor (factorypresets::CheckPattern pattern)
{
    using factorypresets::CheckPattern;

    // clang-format off
    switch (pattern)
    {
        case CheckPattern::chord:  return chord (spreadShape, 48, 100);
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

Performance chord (const std::vector<int>& shape, int lowest, int velocity)
{
    auto p = held (transposed (shape, lowest), 2.5);
    p.velocity = velocity;
    return p;
}

Performance restruck (const std::vector<int>& shape, int lowest, double gapSeconds, int strikes, int velocity)
{
    // Hands come off the keys this long before they strike again.
    constexpr double letGo = 0.05;

    Performance p;
    p.velocity = velocity;
    const auto keys = transposed (shape, lowest);
    for (int stroke = 0; stroke < strikes; ++stroke)
    {
        const auto down = stroke * gapSeconds;
        const auto up = stroke + 1 < strikes ? down + gapSeconds - letGo : down + 2.5;
        for (const auto key : keys)
            p.events.push_back ({ down, key, true });
        for (const auto key : keys)
            p.events.push_back ({ up, key, false });
        p.lastRelease = up;
    }
    std::stable_sort (p.events.begin(), p.events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return p;
}

std::vector<StrokeClass> strokeClasses()
{
    StrokeClass keys { "key 127", {}, peakLimit };
    for (int key = 0; key < 128; ++key)
        keys.takes.push_back (singleKey (key, 127));
    return { keys };
}

namespace
{
/** splitmix64: neighbouring numbers give unrelated values. */
std::uint64_t mixed (std::uint64_t n)
{
    auto z = (n + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/** Whole numbers drawn from a seed, the same on every platform. */
class Draw
{
public:
    /** Seeds next to each other start far apart. */
    explicit Draw (std::uint64_t seed) : state (mixed (seed)) {}

    /** From `low` to `high`, both included. */
    int between (int low, int high) { return low + (int) (mixed (state++) % (std::uint64_t) (high - low + 1)); }

private:
    std::uint64_t state;
};

/** The widest voicing drawn: two hands four octaves apart. */
constexpr int widestSpan = 48;
} // namespace

float limitFor (int keys, int velocity) { return keys == 1 || (keys <= 4 && velocity <= 100) ? peakLimit : fullScale; }

namespace
{
/** Chords whose tones a voicing stacks, as semitones above the root. */
const std::vector<std::vector<int>> chordTones { { 0, 7 }, { 0, 4, 7 }, { 0, 3, 7 }, { 0, 5, 7 }, { 0, 4, 7, 11 }, { 0, 3, 7, 10 }, { 0, 4, 7, 10 } };

/** `keys` keys anywhere over a span of `keys - 1` to `widestSpan`
    semitones, the lowest and highest among them. */
std::vector<int> anywhereShape (Draw& draw, int keys)
{
    const auto span = draw.between (keys - 1, widestSpan);
    std::vector<int> shape { 0, span };
    while ((int) shape.size() < keys)
        if (const auto key = draw.between (1, span - 1); std::find (shape.begin(), shape.end(), key) == shape.end())
            shape.push_back (key);
    return shape;
}

/** `keys` keys among neighbours: a span at most two keys wider than the
    keys need. */
std::vector<int> clusterShape (Draw& draw, int keys)
{
    const auto span = draw.between (keys - 1, keys + 1);
    std::vector<int> shape { 0, span };
    while ((int) shape.size() < keys)
        if (const auto key = draw.between (1, span - 1); std::find (shape.begin(), shape.end(), key) == shape.end())
            shape.push_back (key);
    return shape;
}

/** `keys` of a chord's tones from the root up, over one to three octaves
    above it: close where the keys fill them, open where they do not. */
std::vector<int> chordShape (Draw& draw, int keys)
{
    const auto& tones = chordTones[(size_t) draw.between (0, (int) chordTones.size() - 1)];
    std::vector<int> candidates;
    for (int octave = 0; octave <= 3; ++octave)
        for (const auto tone : tones)
            if (octave + tone > 0)
                candidates.push_back (12 * octave + tone);
    const auto reach = std::min ((int) candidates.size(), std::max (keys - 1, draw.between (keys - 1, (int) candidates.size())));
    std::vector<int> shape { 0 };
    while ((int) shape.size() < keys)
        if (const auto key = candidates[(size_t) draw.between (0, reach - 1)]; std::find (shape.begin(), shape.end(), key) == shape.end())
            shape.push_back (key);
    return shape;
}
} // namespace

std::vector<Performance> randomVoicings (std::uint64_t seed, int count)
{
    Draw draw (seed);
    std::vector<Performance> voicings;
    for (int i = 0; i < count; ++i)
    {
        const auto keys = 2 + i % (mostKeys - 1);
        const auto highestVelocity = keys <= keysAtAnyVelocity ? 127 : mostKeysVelocity;
        const auto velocity = draw.between (0, 2) != 0 ? highestVelocity : draw.between (1, highestVelocity);

        const auto voicing = draw.between (0, 2);
        auto shape = voicing == 0 ? anywhereShape (draw, keys) : voicing == 1 ? clusterShape (draw, keys)
                                                                              : chordShape (draw, keys);
        std::sort (shape.begin(), shape.end());
        const auto lowest = draw.between (0, 127 - shape.back());

        const auto strikes = draw.between (1, 3);
        const auto gapSeconds = 0.01 * draw.between (15, 100);
        voicings.push_back (restruck (shape, lowest, gapSeconds, strikes, velocity));
    }
    return voicings;
}

std::string describe (const Performance& take)
{
    std::string keys;
    double again = 0.0;
    int strikes = 1;
    for (const auto& e : take.events)
    {
        if (! e.on)
            continue;
        if (e.seconds == take.events.front().seconds)
            keys += (keys.empty() ? "keys " : "-") + std::to_string (e.note);
        else if (e.seconds > again)
        {
            again = e.seconds;
            ++strikes;
        }
    }
    keys += " at velocity " + std::to_string (take.velocity);
    if (strikes == 1)
        return keys;
    return keys + ", struck " + std::to_string (strikes) + " times "
         + juce::String ((again - take.events.front().seconds) / (strikes - 1), 2).toStdString() + " s apart";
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
void perform (AnalogPluginProcessor& processor, const Performance& performance, double afterRelease, bool untilFree,
              Take&& take, std::uint64_t randomState = programStart)
{
    const auto sampleRate = processor.getSampleRate();
    const auto total = (int) std::ceil ((performance.lastRelease + afterRelease) * sampleRate);
    const auto released = (int) std::ceil (performance.lastRelease * sampleRate);

    // Noise, random LFOs and per-note deviations draw from the engine's one
    // generator, which runs on through the whole program: each performance
    // sets its state, so what a preset measures does not depend on what was
    // played before it (nor on which presets a sanitizer build skips).
    analog::engineRandom() = analog::RandomGenerator (randomState);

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
    take.rate = processor.getSampleRate();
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
    const auto sampleRate = take.rate;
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

namespace
{
/** A fresh engine, as a preset load leaves it (LFOs restarted, voices
    cleared), run on in silence until `moment`: at least until the output
    gain, which glides up from below after a reset, has settled, so that a
    hit on the first beat counts fully. */
void startFresh (AnalogPluginProcessor& processor, const Moment& moment)
{
    processor.synthEngine.reset();
    perform (processor, {}, moment.afterStartSeconds, false, [] (const float*, const float*, int) {});
}

/** Mean square of both channels over each 100 ms of the held part. */
std::vector<double> heldPowers (AnalogPluginProcessor& processor, const Performance& performance)
{
    startFresh (processor, {});
    const auto sampleRate = processor.getSampleRate();
    const auto step = (size_t) (0.1 * sampleRate);
    const auto held = (size_t) std::ceil (performance.lastRelease * sampleRate) / step * step;
    std::vector<double> powers;
    size_t count = 0;
    double power = 0.0;
    perform (processor, performance, 0.0, false, [&] (const float* left, const float* right, int n) {
        for (int i = 0; i < n && count < held; ++i)
        {
            power += 0.5 * ((double) left[i] * left[i] + (double) right[i] * right[i]);
            if (++count % step == 0)
            {
                powers.push_back (power / (double) step);
                power = 0.0;
            }
        }
    });
    return powers;
}
} // namespace

Moment momentNumber (std::uint64_t n)
{
    const auto z = mixed (n);
    return { z, 0.3 + (double) (z >> 40) / (double) (1ull << 24) };
}

float peakOf (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds, const Moment& moment)
{
    startFresh (processor, moment);
    float peak = 0.0f;
    perform (
        processor, performance, tailSeconds, true,
        [&peak] (const float* left, const float* right, int n) {
            for (int i = 0; i < n; ++i)
                peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        },
        moment.randomState);
    return peak;
}

float heldLoudnessDb (AnalogPluginProcessor& processor, const Performance& performance)
{
    const auto powers = heldPowers (processor, performance);
    const auto dB = [] (double power) { return 10.0 * std::log10 (power + 1.0e-20); };

    std::vector<double> stretches;
    for (size_t i = 0; i + 4 <= powers.size(); ++i)
        if (const auto p = (powers[i] + powers[i + 1] + powers[i + 2] + powers[i + 3]) / 4.0; dB (p) > -70.0)
            stretches.push_back (p);
    if (stretches.empty())
        return -200.0f;

    const auto meanOf = [] (const std::vector<double>& v) { return std::accumulate (v.begin(), v.end(), 0.0) / (double) v.size(); };
    const auto gate = dB (meanOf (stretches)) - 10.0;
    std::erase_if (stretches, [&] (double p) { return dB (p) <= gate; });
    return (float) dB (meanOf (stretches));
}

float playerLoudnessDb (AnalogPluginProcessor& processor)
{
    return 0.5f * (heldLoudnessDb (processor, singleKey (60, 100)) + heldLoudnessDb (processor, performanceFor (factorypresets::CheckPattern::chord)));
}

Playing playingOf (AnalogPluginProcessor& processor)
{
    Playing playing;
    playing.velocityRangeDb = heldLoudnessDb (processor, singleKey (60, 127)) - heldLoudnessDb (processor, singleKey (60, 20));

    float quietest = 1.0e9f, loudest = -1.0e9f;
    for (int key = 36; key <= 84; key += 4)
    {
        const auto db = heldLoudnessDb (processor, singleKey (key, 100));
        if (db < quietest)
        {
            quietest = db;
            playing.quietestKey = key;
        }
        if (db > loudest)
        {
            loudest = db;
            playing.loudestKey = key;
        }
    }
    playing.registerSpreadDb = loudest - quietest;
    return playing;
}
} // namespace soundcheck
