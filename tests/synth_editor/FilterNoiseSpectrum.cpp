/*
 * Renders a held note of oscillator 1's noise through one engine filter into stereo buffers, then
 * measures band power by averaging Hann-windowed DFT bins over eight consecutive windows that
 * follow a settling stretch. measuredSlopePerOctave renders the same path twice, with the filter
 * on and off, divides their powers into a gain at each of two frequencies, and turns the ratio of
 * those gains into dB per octave.
 */
#include "FilterNoiseSpectrum.h"

#include "analog_engine/EngineRendering.h"

#include <cmath>

namespace displaytest
{
namespace
{
constexpr double rate = 44100.0;
// The first settle samples (a quarter second at 44.1 kHz) are skipped. Each 4096-sample window
// gives bins about 10.77 Hz apart, and eight of them follow, so a render is 11025 + 32768 = 43793
// samples long.
constexpr int window = 4096, windows = 8, settle = 11025;
} // namespace

FilterNoiseSpectrum::FilterNoiseSpectrum (int filter, float modeValue, bool filterOn)
{
    using namespace AnalogParam;
    using engine_rendering::set;
    auto engine = engine_rendering::makeEngine ((float) rate);

    const bool second = filter == 2;
    set (*engine, osc1Waveform, 4.0f); // noise
    set (*engine, osc1F1F2, second ? 1.0f : 0.0f);
    set (*engine, filter1ToF2, 0.0f);
    set (*engine, second ? filter2Enabled : filter1Enabled, filterOn ? 1.0f : 0.0f);
    set (*engine, second ? filter2Mode : filter1Mode, modeValue);
    // A formant mode reads the frequency as a shift of its vowel, none at the bottom.
    set (*engine, second ? filter2Frequency : filter1Frequency, modeValue >= 9.0f ? 30.0f : 1000.0f);
    set (*engine, second ? filter2Resonance : filter1Resonance, 0.0f);
    set (*engine, second ? filter2Drive : filter1Drive, 1.0f);
    set (*engine, second ? filter2FreqModEnv : filter1FreqModEnv, 0.0f);
    set (*engine, filter2Follow, 0.0f);
    set (*engine, amp2Enabled, second ? 1.0f : 0.0f);

    // The length covers the settling stretch and every window, so bandPower's reads from settle +
    // w * window stay inside the buffers.
    auto out = engine_rendering::render (*engine, settle + window * windows, 32, [&engine] (int s) {
        if (s == 0)
            engine->noteOn (0, 60, 100);
    });
    left = std::move (out.left);
    right = std::move (out.right);
}

double FilterNoiseSpectrum::bandPower (double fromHz, double toHz) const
{
    // Example: 100 to 300 Hz gives bins 10 to 27 with stride 1, while 5 to 12 kHz gives bins 465
    // to 1114 with stride 27, so 25 bins are read per window. The max keeps one bin when the range
    // is narrower than a bin.
    const int first = (int) std::ceil (fromHz * window / rate), last = std::max (first, (int) (toHz * window / rate));
    const int stride = std::max (1, (last - first) / 24);
    double sum = 0.0;
    int count = 0;

    for (int w = 0; w < windows; ++w)
        for (int bin = first; bin <= last; bin += stride, ++count)
        {
            const auto start = (size_t) (settle + w * window);
            sum += engine_rendering::hannBinPower (left.data() + start, window, bin)
                 + engine_rendering::hannBinPower (right.data() + start, window, bin);
        }

    // count includes every window, so the result is a mean per bin and window, with both channels
    // summed.
    return sum / count;
}

double FilterNoiseSpectrum::powerAround (double hz) const
{
    // Dividing and multiplying by 2^(1/6) spans 2^(1/3), a third of an octave: around 1000 Hz that
    // is about 891 to 1122 Hz.
    const auto sixth = std::pow (2.0, 1.0 / 6.0);
    return bandPower (hz / sixth, hz * sixth);
}

double measuredSlopePerOctave (int filter, float modeValue, double nearHz, double farHz)
{
    // Dividing by the unfiltered render removes the noise's own spectrum from the gain.
    const FilterNoiseSpectrum filtered (filter, modeValue), input (filter, modeValue, false);
    const auto gain = [&] (double hz) { return filtered.powerAround (hz) / input.powerAround (hz); };

    // Example: a gain ratio of 16 from 4 to 8 kHz gives 10 * log10(16) = 12.04 dB over one octave.
    // The abs lets farHz lie below nearHz, as on a high-pass side.
    return 10.0 * std::log10 (gain (nearHz) / gain (farHz)) / std::abs (std::log2 (farHz / nearHz));
}
} // namespace displaytest
