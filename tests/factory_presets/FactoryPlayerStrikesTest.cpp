#include "FactoryLibrary.h"
#include "SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace factorytest;

namespace
{
/** A chord a player struck into the running program and heard go over. */
struct PlayedChord
{
    const char* preset;
    std::vector<int> keys;
    int velocity;
    int strikes; ///< struck this often in a row, each while the last still rings
};

/** Plays the program as a player does: one processor at 48 kHz running on
    from its start, never reset (the engine's random generator, its LFOs and
    its voices go on from stroke to stroke), device blocks of changing size,
    and each chord struck at a moment of its own, `gapSeconds` after the last
    key-up. Returns the peak from the first key-down until `gapSeconds` after
    the last key-up. */
class Player
{
public:
    explicit Player (AnalogPluginProcessor& p) : processor (p) {}

    float strike (const PlayedChord& chord, std::mt19937& draw)
    {
        const auto seconds = [&] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (draw); };
        float peak = 0.0f;
        double t = 0.0;
        for (int s = 0; s < chord.strikes; ++s)
        {
            const auto hold = s + 1 < chord.strikes ? seconds (0.1, 0.4) : seconds (0.3, 1.5);
            for (const auto key : chord.keys)
                due.push_back ({ t, juce::MidiMessage::noteOn (1, key, (juce::uint8) chord.velocity) });
            for (const auto key : chord.keys)
                due.push_back ({ t + hold, juce::MidiMessage::noteOff (1, key) });
            t += hold + (s + 1 < chord.strikes ? seconds (0.02, 0.2) : 0.0);
        }
        run (t + seconds (0.2, 1.0), draw, peak);
        return peak;
    }

private:
    struct Due
    {
        double seconds;
        juce::MidiMessage message;
    };

    void run (double seconds, std::mt19937& draw, float& peak)
    {
        const auto rate = processor.getSampleRate();
        const auto total = (int) (seconds * rate);
        juce::AudioBuffer<float> buffer (2, 512);
        for (int start = 0; start < total;)
        {
            const auto n = std::min (total - start, std::uniform_int_distribution<int> (64, 512) (draw));
            juce::MidiBuffer midi;
            for (const auto& d : due)
                if (const auto at = (int) (d.seconds * rate); at >= start && at < start + n)
                    midi.addEvent (d.message, at - start);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    peak = std::max (peak, std::abs (buffer.getSample (c, i)));
            start += n;
        }
        due.clear();
    }

    AnalogPluginProcessor& processor;
    std::vector<Due> due;
};

float dBFS (float gain) { return 20.0f * std::log10 (gain + 1.0e-12f); }
} // namespace

// The chords a player struck into the running program (JACK at 48 kHz, MIDI
// in) and heard go over full scale, struck again many times the way a player
// meets them: each strike finds the program in another state (random
// generator, LFO phases, voices, place in the engine's blocks), which moves a
// chord's peak by a dB or two. Every strike stays below full scale.
TEST (FactoryPlayerStrikes, ChordsAPlayerHeardGoOverStayBelowFullScaleStrikeAfterStrike)
{
    // clang-format off
    const std::vector<PlayedChord> chords {
        { "HN - Clavette",    { 60, 72, 79, 84 },                 127, 1 },
        { "HN - Clavette",    { 72, 76, 79, 84, 88, 91 },         127, 1 },
        { "HN - Gridrunner",  { 36, 37, 38, 39, 40, 41 },         127, 1 },
        { "HN - Gridrunner",  { 30, 31, 32, 33, 34, 35 },         127, 1 },
        { "HN - Tick Engine", { 72, 76, 79, 84, 88, 91 },         127, 1 },
        { "HN - Mallet Bay",  { 60, 64, 67, 72, 76, 79 },         127, 3 },
    };
    // clang-format on
    constexpr int strikesEach = 16;

    installStagedLibrary();
    auto processor = startProcessor (48000.0);
    std::mt19937 draw (0x5EED0082);
    for (const auto& chord : chords)
    {
        processor->selectPreset (-1.0f, chord.preset, {});
        ASSERT_EQ (processor->getPresetName(), chord.preset);
        Player player (*processor);
        float loudest = 0.0f;
        int over = 0;
        for (int i = 0; i < strikesEach; ++i)
        {
            const auto peak = player.strike (chord, draw);
            loudest = std::max (loudest, peak);
            over += peak >= soundcheck::fullScale ? 1 : 0;
        }
        soundcheck::Performance take;
        for (const auto key : chord.keys)
            take.events.push_back ({ 0.0, key, true });
        take.velocity = chord.velocity;
        std::printf ("%-18s %-40s %d in a row: loudest %6.2f dBFS, %d of %d over\n", chord.preset,
                     soundcheck::describe (take).c_str(), chord.strikes, dBFS (loudest), over, strikesEach);
        EXPECT_EQ (over, 0) << chord.preset << ", " << soundcheck::describe (take) << ", " << chord.strikes
                            << " in a row: loudest " << dBFS (loudest) << " dBFS";
    }
}
