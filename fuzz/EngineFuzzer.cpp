// The engine driven by arbitrary parameter writes, notes, rates and call
// sizes. Each input is a list of operations on a fresh engine; every sample
// it renders must be a finite number.
//
// Rendering is what costs: an input renders at most `renderBudget` samples
// in all, and the operations after that are not run. So a long input costs
// no more than a short one, and inputs may grow to hold many notes and
// parameter changes between shorter calls (tools/run-fuzzers lets them grow
// to their longest at once).

#include "FuzzEnvironment.h"

#include "analog_engine/Analog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
enum Operation
{
    setParameter,
    noteOn,
    noteOff,
    render,
    setSampleRate,
    reset,
    numOperations
};

void requireFinite (const std::vector<float>& samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[(size_t) i]))
            __builtin_trap();
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Device rates from telephone quality to a studio's highest.
    static constexpr float rates[] = { 8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f };
    // The largest block a device asks for, and the most an input renders:
    // a second at 16 kHz, far beyond any filter's or envelope's settling.
    static constexpr int maxCallSize = 4096;
    static constexpr int renderBudget = 16384;
    // Reused from input to input: process() writes every sample asked for.
    static std::vector<float> left (maxCallSize), right (maxCallSize);

    Analog engine;
    engine.setSampleRate (44100.0f);
    double position = 0.0;
    int rendered = 0;

    fuzzing::ByteReader in { data, size };

    while (! in.empty() && rendered < renderBudget)
    {
        switch (in.take (1) % numOperations)
        {
            case setParameter:
            {
                const auto index = static_cast<int> (in.take (1) % static_cast<uint32_t> (engine.getNumParams()));
                engine.setParameterUnmapped (index, static_cast<float> (in.take (2)) / 65535.0f);
                break;
            }
            case noteOn:
            {
                const auto channel = static_cast<char> (in.take (1) % 16);
                const auto note = static_cast<char> (in.take (1) % 128);
                engine.noteOn (channel, note, static_cast<char> (in.take (1) % 128));
                break;
            }
            case noteOff:
            {
                const auto channel = static_cast<char> (in.take (1) % 16);
                engine.noteOff (channel, static_cast<char> (in.take (1) % 128));
                break;
            }
            case render:
            {
                const auto numSamples = std::min (1 + static_cast<int> (in.take (2) % maxCallSize), renderBudget - rendered);
                engine.process (left.data(), right.data(), numSamples, 120.0, position);
                position += numSamples;
                rendered += numSamples;
                requireFinite (left, numSamples);
                requireFinite (right, numSamples);
                break;
            }
            case setSampleRate:
                engine.setSampleRate (rates[in.take (1) % std::size (rates)]);
                break;
            case reset:
                engine.reset();
                break;
            default:
                break;
        }
    }

    return 0;
}
