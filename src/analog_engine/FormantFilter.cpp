/*
 * Tunes three band-pass Filters from the vowel table, runs them on one shared input and sums their
 * weighted outputs back into the bus. findVowelPoint locates the position, computeFormantBands
 * interpolates between two table rows, prepareFormantPath applies the cutoffs and modes, and
 * mixFormantBands writes the sum. processFormantPath calls these steps in that order, so the
 * filters read the bus before it is overwritten.
 */
#include "analog_engine/FormantFilter.h"

#include "analog_engine/FastMath.h"
#include "analog_engine/FilterVoiceSettings.h"

namespace analog
{
namespace
{
constexpr float ln4 = 1.3862944f;
constexpr float bandResonance = 3.8f;
constexpr float minBandHz = 1.0f;
constexpr float maxBandHz = 22000.0f;

// The last row only closes the table, so a search ends at the one before it.
constexpr int lastSearchedPoint = static_cast<int> (formantTable.size()) - 2;
}

VowelPoint findVowelPoint (float position) noexcept
{
    // Comparisons written so that NaN falls to 0.
    const float r = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f;

    int j = 0;
    // With seven rows the search stops at row 5 at most (position 1.0). It stops at the first row
    // whose position is not below r.
    while (j < lastSearchedPoint && formantTable[static_cast<std::size_t> (j)].position < r)
        ++j;

    const float xj = formantTable[static_cast<std::size_t> (j)].position;

    // An exact hit, or r = 0, needs no fraction. The caller still reads row j + 1, which exists
    // because j is at most 5; for r = 1.0 that is the closing row.
    if (xj == r || j == 0)
        return { j, 0.0f };

    const float xi = formantTable[static_cast<std::size_t> (j - 1)].position;
    // For example, r = 0.4 stops at j = 2 (0.5), so the result is row 1 with fraction (0.4 - 0.33)
    // / 0.17, about 0.41.
    return { j - 1, (r - xi) / (xj - xi) };
}

FormantBands computeFormantBands (const FormantPathSettings& settings) noexcept
{
    const auto [i, f] = findVowelPoint (settings.vowelPosition);
    const auto& from = formantTable[static_cast<std::size_t> (i)];
    const auto& to = formantTable[static_cast<std::size_t> (i + 1)];

    const float shift = fastExp2 (settings.frequencyNormalised * ln4 * log2e); // 4^q: up to two octaves
    const float modulation = fastExp2 (settings.modulationOctaves);
    // Formant6 halves each band's linear gain.
    const bool halfGain = settings.modeValue == firstFormantModeValue;

    FormantBands bands;

    for (std::size_t b = 0; b < 3; ++b)
    {
        const float f0 = from.frequencyHz[b];
        const float f1 = to.frequencyHz[b];
        // This gives f0 * (f1 / f0)^f, with the natural log turned into a base-2 exponent. For
        // example, 300 Hz to 500 Hz at f = 0.5 gives about 387 Hz, before shift and modulation.
        const float hz = f0 * fastExp2 ((fastLog (f1) - fastLog (f0)) * f * log2e) * shift * modulation;
        bands.cutoffHz[b] = hz > minBandHz ? (hz < maxBandHz ? hz : maxBandHz) : minBandHz;

        // The gain is interpolated linearly in dB and then converted to a linear factor.
        const float gain = dbToGain (to.gainDb[b] * f + from.gainDb[b] * (1.0f - f));
        bands.gain[b] = halfGain ? gain * 0.5f : gain;
    }

    return bands;
}

std::array<float, 3> prepareFormantPath (const FormantPathSettings& settings, const std::array<Filter*, 3>& bandFilters) noexcept
{
    const auto bands = computeFormantBands (settings);

    for (std::size_t b = 0; b < 3; ++b)
    {
        Filter& filter = *bandFilters[b];
        filter.setCutoff (bands.cutoffHz[b]);
        // Every band gets the same fixed resonance, whatever the path's resonance control says;
        // that control is used as the vowel position instead.
        filter.setResonance (bandResonance);
        applyFilterDriveValue (filter, settings.driveValue);
        applyFormantBandModeValue (filter, settings.modeValue);
    }

    return bands.gain;
}

void mixFormantBands (const std::array<float, 3>& gains, float* bus, const std::array<float*, 3>& bandBuffers,
                      int numSamples) noexcept
{
    const auto [g1, g2, g3] = gains;
    const float* band1 = bandBuffers[0];
    const float* band2 = bandBuffers[1];
    const float* band3 = bandBuffers[2];

    for (int i = 0; i < numSamples; ++i)
        bus[i] = g1 * band1[i] + g2 * band2[i] + g3 * band3[i];
}

void processFormantPath (const FormantPathSettings& settings, const std::array<Filter*, 3>& bandFilters,
                         float* bus, const std::array<float*, 3>& bandBuffers, int numSamples) noexcept
{
    // The filters are tuned first, so this block already uses the new cutoffs.
    const auto gains = prepareFormantPath (settings, bandFilters);

    // The bands share their input but not their state: run them side by side.
    const float* inputs[3] { bus, bus, bus };
    // Each filter writes only its own band buffer, so the bus keeps the unfiltered input until the
    // mix below replaces it.
    Filter::processGroup (bandFilters.data(), inputs, bandBuffers.data(), 3, numSamples);

    mixFormantBands (gains, bus, bandBuffers, numSamples);
}
}
