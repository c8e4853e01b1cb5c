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
    key-up at `lastRelease` seconds. */
struct Performance
{
    std::vector<NoteEvent> events;
    double lastRelease = 0.0;
};

Performance performanceFor (factorypresets::CheckPattern pattern);

struct Measurement
{
    bool finite = true;
    float peak = 0.0f;
    float loudnessDb = -200.0f; ///< loudest 400 ms window, RMS of both channels, dBFS
    float dcOffset = 0.0f;      ///< mean of both channels while the notes play
    float peakAfterTail = 0.0f; ///< peak from last key-up + tail to the end of the render
};

/** Renders `performance` at 44100 Hz in 256-sample blocks, velocity 100, with
    `tailSeconds` after the last key-up plus half a second to listen to the
    silence. The preset must already be loaded. */
audiotake::Take render (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);

/** Renders as `render` does and measures the result. */
Measurement play (AnalogPluginProcessor& processor, const Performance& performance, double tailSeconds);
} // namespace soundcheck
