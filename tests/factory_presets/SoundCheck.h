#pragma once

#include "FactoryPresetSource.h"
#include "analog_engine/FastMath.h"
#include "app/AudioTake.h"

#include <cstdint>
#include <string>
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

/** The strokes the peak check plays on every key: one key at velocity 127
    on every key. */
std::vector<StrokeClass> strokeClasses();

/** The bound a player relies on for chords: up to this many keys at any
    velocity, and up to `mostKeys` at velocity `mostKeysVelocity`, anywhere
    on the keyboard in any voicing, stay below full scale. */
constexpr int keysAtAnyVelocity = 6;
constexpr int mostKeys = 8;
constexpr int mostKeysVelocity = 100;

/** The limit a chord of `keys` keys struck at `velocity` keeps: up to four
    keys at velocity 100 or below keep 1 dB of headroom, as every single key
    does at any velocity; harder or fuller chords stay below full scale. */
float limitFor (int keys, int velocity);

/** The seeds of the random voicings the peak check plays: a fixed list, so
    that a failing voicing comes again on the next run. */
constexpr std::uint64_t voicingSeeds[] { 0x5EED0001, 0x5EED0002, 0x5EED0003, 0x5EED0004 };
constexpr int voicingsPerSeed = 35;

/** `count` chords drawn from `seed`: two to `mostKeys` keys (every count as
    often; a key alone is struck on every key apart), anywhere on the
    keyboard, at a velocity the bound covers (two in three at the highest it
    covers, the others anywhere below), in the ways hands voice them, each as
    often: keys anywhere over a span from a cluster to four octaves; a
    cluster of neighbouring keys; the tones of a chord (a fifth, a triad, a
    seventh, a suspended chord) stacked over up to three octaves, close or
    open. Each is struck one to three times, again while the last stroke
    still rings (0.15 to 1 s apart), and the last stroke is held for 2.5 s. */
std::vector<Performance> randomVoicings (std::uint64_t seed, int count);

/** "keys 60-72-79-84 at velocity 127", and for a restruck chord how often it
    comes. */
std::string describe (const Performance& take);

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

/** Renders `performance` at the processor's sample rate in 256-sample blocks, with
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

/** How a held key answers the player's touch and where it sits on the
    keyboard, as held loudness (`heldLoudnessDb`). */
struct Playing
{
    float velocityRangeDb = 0.0f;  ///< middle C at velocity 127 minus at velocity 20
    float registerSpreadDb = 0.0f; ///< loudest minus quietest key from 36 to 84 (every fourth) at velocity 100
    int quietestKey = 0, loudestKey = 0;
};

/** A keyboard preset answers velocity at least this much... */
constexpr float leastVelocityRangeDb = 10.0f;
/** ...and keeps two octaves either side of middle C within this. */
constexpr float registerSpreadLimitDb = 6.0f;

Playing playingOf (AnalogPluginProcessor& processor);
} // namespace soundcheck
