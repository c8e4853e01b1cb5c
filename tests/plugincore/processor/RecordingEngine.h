/*
 * A fake KREngine for processor tests: every note call, reset, parameter write and process call is
 * appended to public vectors that tests read back. process fills both channels with fixed levels
 * so channel routing shows in the output. Note calls go into both `calls` and `events`, and
 * `chunksBeforeCall` logs how many process calls came before each one, so a test can tell which
 * chunk a note arrived in. Parameter values are kept normalised in `values`, and getParamByIndex
 * maps them onto each parameter's range. isSilent replays `events` to decide whether any key is
 * still down.
 */
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "analog_engine/KREngine.h"

namespace processortest
{
/** A three-parameter engine that records every call the processor makes, and
    renders a constant so the chunking and channel handling show in the output.
    Parameters: "Cutoff" 0..1, "Resonance" 0..1, "Voices" 1..8 step 1. */
class RecordingEngine final : public KREngine
{
public:
    // One recorded call: `what` is "on", "off" or "reset", and a, b, c hold channel, note and
    // velocity for note calls; the defaulted == lets tests compare whole expected sequences.
    struct Call
    {
        std::string what;
        int a = 0, b = 0, c = 0;
        bool operator== (const Call&) const = default;
    };

    struct ProcessCall
    {
        int numSamples;
        double bpm, position;
    };

    void setSampleRate (float rate) override { sampleRate = rate; }
    void reset() override
    {
        ++resets;
        events.push_back ({ "reset" });
    }

    void noteOn (char channel, char note, char velocity) override
    {
        // The cast through unsigned char keeps a velocity stored in a signed char above 127 from
        // turning negative; e.g. a char holding 200 is recorded as 200, not -56.
        calls.push_back ({ "on", channel, note, (unsigned char) velocity });
        events.push_back (calls.back());
        // Stores the process-call count so far; a note handed over between the first and second
        // chunk of a block records 1.
        chunksBeforeCall.push_back (processCalls.size());
    }

    void noteOff (char channel, char note) override
    {
        // The velocity slot is 0 for note-offs, so expected values read {"off", channel, note, 0}.
        calls.push_back ({ "off", channel, note, 0 });
        events.push_back (calls.back());
        chunksBeforeCall.push_back (processCalls.size());
    }
    using KREngine::noteOff;

    void setParameterUnmapped (int index, float normalised) override
    {
        // index must be 0..2, the size of `values`.
        values[(size_t) index] = normalised;
        // Every write is logged, even one that repeats the current value, so tests can count
        // writes.
        parameterWrites.push_back ({ index, normalised });
    }

    float getParameterUnmapped (int index) override { return values[(size_t) index]; }

    void process (float* left, float* right, int numSamples, double bpm, double position) override
    {
        processCalls.push_back ({ numSamples, bpm, position });
        for (int i = 0; i < numSamples; ++i)
        {
            // Fixed levels, 0.25 left and 0.5 right by default, so swapped or duplicated channels
            // show as wrong values.
            left[i] = leftLevel;
            right[i] = rightLevel;
        }
    }
    using KREngine::process;

    KREngineBase::Parameter getParamByIndex (int index) const override
    {
        // index must be 0..2; name, range and step depend only on the index.
        static const char* names[] = { "Cutoff", "Resonance", "Voices" };
        KREngineBase::Parameter p;
        p.name = names[index];
        p.minValue = index == 2 ? 1.0f : 0.0f;
        p.maxValue = index == 2 ? 8.0f : 1.0f;
        p.defaultValue = p.minValue;
        p.step = index == 2 ? 1.0f : 0.0f;
        p.normalisedValue = values[(size_t) index];
        // The plain value is linear in the normalised one: Voices at 0.5 gives 1 + 0.5 * 7 = 4.5,
        // because the step of 1 is reported but not applied here.
        p.value = p.minValue + values[(size_t) index] * (p.maxValue - p.minValue);
        return p;
    }

    int getNumParams() const override { return 3; }
    juce::StringArray getParamsControlledByButtons() const override { return {}; }
    juce::StringArray getParamsWithFlippedValue() const override { return flipped; }
    juce::StringArray getParamsWithTooltipValue() const override { return {}; }
    RadioButtonMap getRadioButtonMap() const override { return {}; }

    /** Silent while no key it was given is held (its notes have no tail). */
    bool isSilent() const noexcept override
    {
        // One bit per MIDI note with the channel ignored, so an off on any channel clears a note
        // held on another.
        std::bitset<128> held;
        for (const auto& e : events)
        {
            // History is replayed in order: a reset clears every key, and the note is masked into
            // 0..127.
            if (e.what == "on" || e.what == "off")
                held.set ((size_t) (e.b & 127), e.what == "on");
            else if (e.what == "reset")
                held.reset();
        }
        return held.none();
    }

    // Returns a copy of `calls`, which holds only note calls, since resets go only to `events`.
    std::vector<Call> notesOnly() const { return calls; }

    float sampleRate = 0.0f;
    int resets = 0;
    std::vector<Call> calls;
    std::vector<Call> events; ///< the note calls and the resets, in order
    std::vector<std::pair<int, float>> parameterWrites;
    std::vector<ProcessCall> processCalls;
    std::vector<size_t> chunksBeforeCall; ///< per entry of `calls`: the process calls made before it
    // Starts all zero, so every parameter begins at its minimum.
    std::array<float, 3> values {};
    float leftLevel = 0.25f, rightLevel = 0.5f;
    juce::StringArray flipped;
};
} // namespace processortest
