// Notes shorter than an audio block, as drum pads, step sequencers and
// arpeggiators send them, through the synth's processor: each one sounds,
// keeps its length and ends.

#include "AnalogProcessorFixture.h"

#include "analog_engine/EngineTiming.h"

#include <algorithm>
#include <cmath>

using processortest::AnalogProcessorFixture;

namespace
{
constexpr int note = 100;
constexpr double engineBlockMs = 1000.0 * analog::timing::blockSize / analog::timing::engineRate;

struct ShortNotes : AnalogProcessorFixture
{
    ShortNotes()
    {
        // A steady rectangle, so the level shows sample by sample; velocity
        // 127 attacks within one engine block, and the release is as short
        // as it goes.
        setPlain ("Osc1 Waveform", 1.0f);
        setPlain ("Filter1 Enabled", 0.0f);
        setPlain ("Amp1 Vel_Att", 8.0f);
        setPlain ("Amp1 Sustain", 1.0f);
        setPlain ("Amp1 Release", 5.0f);
    }

    /** How a note reaches the processor. */
    enum class Road
    {
        device,  ///< in the host block's MIDI, at its sample positions
        onScreen ///< pressed and released on the on-screen keyboard before the block
    };

    /** What one note played. */
    struct Take
    {
        float peak = 0.0f;      ///< loudest sample
        double soundedMs = 0.0; ///< from the first to the last sample above half the peak
        float tail = 0.0f;      ///< loudest sample of the last 50 ms
        int busyVoices = 0;     ///< at the end
        bool keysUp = false;    ///< nothing held in the dispatcher or the engine at the end
    };

    /** From a fresh start at `rate` with host blocks of `period`, plays a
        velocity-127 note from sample `on` to sample `off` (counted from
        the first block's start), then 0.25 s more. On screen, the press
        and the release come before the block that holds `on`. */
    Take play (double rate, int period, int on, int off, Road road)
    {
        processor.prepareToPlay (rate, period);
        processor.handleAudioThreadRequests();

        const int total = off + (int) (0.25 * rate);
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, period);
        for (int start = 0; start < total; start += period)
        {
            juce::MidiBuffer midi;
            const auto inBlock = [&] (int sample) { return sample >= start && sample < start + period; };
            if (road == Road::device)
            {
                if (inBlock (on))
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), on - start);
                if (inBlock (off))
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), off - start);
            }
            else if (inBlock (on))
            {
                processor.keyboardState.noteOn (1, note, 1.0f);
                processor.keyboardState.noteOff (1, note, 0.0f);
            }

            processor.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + period);
        }

        Take take;
        for (const auto sample : out)
            take.peak = std::max (take.peak, std::abs (sample));

        int first = -1, last = -1;
        for (int i = 0; i < (int) out.size(); ++i)
        {
            const auto level = std::abs (out[(size_t) i]);
            if (level > 0.5f * take.peak)
            {
                first = first < 0 ? i : first;
                last = i;
            }
            if (i >= (int) out.size() - (int) (0.05 * rate))
                take.tail = std::max (take.tail, level);
        }
        take.soundedMs = first < 0 ? 0.0 : 1000.0 * (last - first + 1) / rate;

        for (int v = 0; v < Analog::numVoices; ++v)
            take.busyVoices += processor.synthEngine.getVoice (v).isFree() ? 0 : 1;
        take.keysUp = processor.midiDispatcher->heldNotes.empty() && processor.synthEngine.getNoteQueue().getHeldKeyCount() == 0;
        return take;
    }
};
} // namespace

// A note-on and its note-off in one host block - at the same sample, one
// sample apart, 5 ms or 10 ms apart, or pressed and released on screen
// within a millisecond - at periods of 64, 512 and 1024 samples: the note
// sounds within 12 dB of the same note held across two blocks, lasts as
// long as it was held (at least the engine's block of 32 samples, 0.73 ms),
// and ends. The note held across two blocks is played in each row first:
// its level is the row's reference, and its sounded time less its length
// tells how long the release takes to fall to half.
TEST_F (ShortNotes, EachSoundsKeepsItsLengthAndEnds)
{
    struct Row
    {
        double rate;
        int period;
        double gapMs; ///< from the note-on to the note-off; -1: one sample
        Road road;
    };

    std::vector<Row> rows;
    for (const double rate : { 44100.0, 48000.0 })
        for (const int period : { 64, 512, 1024 })
            for (const double gapMs : { 0.0, -1.0, 5.0, 10.0 })
                if (gapMs * rate / 1000.0 < period - 16)
                    rows.push_back ({ rate, period, gapMs, Road::device });

    for (const int period : { 64, 512, 1024 })
        rows.push_back ({ 48000.0, period, 0.0, Road::onScreen });

    // Faster and slower devices: a chunk of 32 samples spans less and more
    // than one engine block.
    for (const double rate : { 22050.0, 96000.0 })
        for (const double gapMs : { 0.0, 5.0 })
            rows.push_back ({ rate, 512, gapMs, Road::device });

    for (const auto& row : rows)
    {
        const auto gap = row.gapMs < 0.0 ? 1 : (int) std::lround (row.gapMs * row.rate / 1000.0);
        const auto on = row.road == Road::device ? 13 : row.period;
        const auto what = juce::String (row.road == Road::device ? "note-off " + juce::String (gap) + " samples after its note-on" : "pressed and released on screen")
                        + " at " + juce::String (row.rate) + " Hz, period " + juce::String (row.period);
        SCOPED_TRACE (what);

        const auto held = play (row.rate, row.period, on, on + row.period, Road::device);
        const auto releaseMs = held.soundedMs - 1000.0 * row.period / row.rate;

        const auto take = play (row.rate, row.period, on, on + gap, row.road);
        const auto lengthMs = std::max (1000.0 * gap / row.rate, engineBlockMs);

        EXPECT_GT (take.peak, 0.25f * held.peak) << "sounds within 12 dB of a held note (" << held.peak << ")";
        EXPECT_NEAR (take.soundedMs - releaseMs, lengthMs, 1.5 * engineBlockMs) << "lasts as long as it was held";
        EXPECT_LT (take.tail, 1.0e-4f) << "ends";
        EXPECT_EQ (take.busyVoices, 0);
        EXPECT_TRUE (take.keysUp);
    }
}

// A one-shot (free) amplifier plays its whole envelope for a note released
// at the sample it started, just as for a note held long.
TEST_F (ShortNotes, AOneShotAmplifierPlaysItsWholeEnvelope)
{
    setPlain ("Amp1 Free", 1.0f);
    setPlain ("Amp1 Decay", 80.0f);
    setPlain ("Amp1 Sustain", 0.0f);

    const auto longNote = play (48000.0, 512, 13, 13 + 24000, Road::device);
    const auto shortNote = play (48000.0, 512, 13, 13, Road::device);

    EXPECT_GT (longNote.soundedMs, 10.0) << "a long envelope";
    EXPECT_NEAR (shortNote.peak, longNote.peak, 0.01f * longNote.peak);
    EXPECT_NEAR (shortNote.soundedMs, longNote.soundedMs, engineBlockMs);
}
