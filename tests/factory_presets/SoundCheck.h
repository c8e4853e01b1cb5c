#pragma once

#include "FactoryPresetSource.h"
#include "analog_engine/FastMath.h"
#include "app/AudioTake.h"

#include <cstdint>
#include <vector>

class AnalogPluginProcessor;

/** Plays a factory preset through the real processor and measures what
    comes out: the sound check of the factory library. */
namespace soundcheck
{
/** Limits every factory preset must keep. */
constexpr float peakLimit = 0.891f; ///< -1 dBFS
constexpr float fullScale = 1.0f;   ///< 0 dBFS: the loudest chord stays below it
constexpr float audibleLoudnessDb = -40.0f;
constexpr float dcLimit = 0.01f;         ///< -40 dBFS of offset over the played part
constexpr float silenceLimit = 1.0e-4f;  ///< -80 dBFS: "silent"
constexpr float loudnessSpreadDb = 6.0f; ///< loudest minus quietest preset, as a player hears them
/** The library's median loudness as a player hears it may not fall below
    where it stood when the peaks were first checked over the whole
    keyboard: a preset that clips is voiced, not the library lowered. */
constexpr float medianLoudnessFloorDb = -28.7f;

struct NoteEvent
{
    double seconds;
    int note;
    bool on;
};

/** What the check plays for a pattern: note events in time order, the last
    key-up at `lastRelease` seconds, every key struck at `velocity`. */
struct Performance
{
    std::vector<NoteEvent> events;
    double lastRelease = 0.0;
    int velocity = 100;
};

Performance performanceFor (factorypresets::CheckPattern pattern);

/** One key held for 2.5 s, as the `note` pattern holds middle C. */
Performance singleKey (int note, int velocity);

/** The keys of `shape` (semitones above `lowest`) struck together and held
    for 2.5 s, as the `chord` pattern holds its chord. */
Performance chord (const std::vector<int>& shape, int lowest, int velocity);

/** The chord of `shape` on `lowest` struck `strikes` times, `gapSeconds`
    apart: each stroke is let go just before the next, which comes while its
    release still rings; the last is held for 2.5 s. */
Performance restruck (const std::vector<int>& shape, int lowest, double gapSeconds, int strikes, int velocity);

/** One class of strokes the peak check plays over the keyboard, and the
    limit the loudest of them keeps. */
struct StrokeClass
{
    const char* name;
    std::vector<Performance> takes;
    float limit;
};

/** Every stroke a player may play, by class: one key at velocity 127 on
    every key; four-note chords, spread and close, with their lowest key
    every third semitone from 24 to 96, at velocity 100 and 127; six-note
    chords there at velocity 100; and chords restruck while the last one
    rings. */
std::vector<StrokeClass> strokeClasses();

struct Measurement
{
    bool finite = true;
    float peak = 0.0f;
    float loudnessDb = -200.0f; ///< loudest 400 ms window, RMS of both channels, dBFS
    float dcOffset = 0.0f;      ///< mean of both channels while the notes play
    float peakAfterTail = 0.0f; ///< peak from last key-up + tail to the end of the render
};

/** The engine's random generator's state at a program start. */
constexpr std::uint64_t programStart = analog::RandomGenerator::initialState;

/** What a stroke meets when it comes: the engine's random generator's state
    (noise, random LFOs, per-note deviations) and how long after a fresh
    start it comes (the free-running LFOs' phases, the note's place in the
    engine's blocks). */
struct Moment
{
    std::uint64_t randomState = programStart;
    double afterStartSeconds = 0.3; ///< at least the output gain's settling time
};

/** A different moment for each stroke of a long check, from the same
    sequence every run: the n-th draws its random state and its time after
    the start (0.3 to 1.3 s) from `n`. */
Moment momentNumber (std::uint64_t n);

/** Renders `performance` at 44100 Hz in 256-sample blocks, with
    `tailSeconds` after the last key-up plus half a second to listen to the
    silence. The preset must already be loaded. Every performance starts the
    engine's random generator afresh, as a program start does, so what it
    measures does not depend on what was played before. */
audiotake::Take render (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);

/** Renders as `render` does and measures the result. */
Measurement play (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);

/** The highest sample of either channel while `performance` plays, from a
    fresh engine, as a preset load leaves it, at `moment`: rendered as
    `render` does, but only until every voice has stopped after the last
    key-up (at most `tailSeconds` after it). */
float peakOf (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds,
              const Moment& moment = {});

/** Loudness as a player hears a held sound, in dBFS, from a fresh engine as
    `peakOf` starts it: the RMS of both channels from the first key-down to
    the last key-up, counting the 400 ms stretches (every 100 ms) in which the
    sound is heard, as a loudness meter gates: louder than -70 dBFS and than
    10 dB below the mean of those. A drum hit so counts as loud as it sounds,
    not diluted by the silence after it, and a pad with the whole of its
    sound. */
float heldLoudnessDb (AnalogPluginProcessor& processor, const Performance& performance);

/** A preset's loudness as a player hears it at velocity 100, in dBFS: the
    mean of `heldLoudnessDb` for middle C and for the chord 48-55-60-64,
    each held for 2.5 s. */
float playerLoudnessDb (AnalogPluginProcessor& processor);
} // namespace soundcheck
