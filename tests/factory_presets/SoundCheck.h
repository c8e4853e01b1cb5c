#pragma once

#include "FactoryPresetSource.h"
#include "app/AudioTake.h"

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
constexpr float loudnessSpreadDb = 6.0f; ///< loudest minus quietest preset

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

/** The keys a single note is played on to cover the whole MIDI range:
    every seventh key up and down from middle C (so every pitch class comes
    up), and the two ends, 0 and 127. */
std::vector<int> sweptKeys();

struct Measurement
{
    bool finite = true;
    float peak = 0.0f;
    float loudnessDb = -200.0f; ///< loudest 400 ms window, RMS of both channels, dBFS
    float dcOffset = 0.0f;      ///< mean of both channels while the notes play
    float peakAfterTail = 0.0f; ///< peak from last key-up + tail to the end of the render
};

/** Renders `performance` at 44100 Hz in 256-sample blocks, with
    `tailSeconds` after the last key-up plus half a second to listen to the
    silence. The preset must already be loaded. Every performance starts the
    engine's random generator afresh, as a program start does, so what it
    measures does not depend on what was played before. */
audiotake::Take render (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);

/** Renders as `render` does and measures the result. */
Measurement play (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);

/** The highest sample of either channel while `performance` plays, from a
    fresh engine, as a preset load leaves it, once its output gain has
    settled: rendered as `render` does, but only until every voice has
    stopped after the last key-up (at most `tailSeconds` after it). */
float peakOf (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);
} // namespace soundcheck
