#pragma once

#include "analog_engine/Filter.h"

#include <array>

/** The formant path: three band-pass `Filter`s in parallel, tuned and weighted
    from a vowel table.

    The filter path's resonance control becomes a position along seven vowel
    points; between two points each band's frequency is interpolated
    geometrically and its gain linearly in dB. The path's frequency control
    shifts all bands up by up to two octaves and the cutoff modulation moves them
    as it would move a normal cutoff.

    Used by the voice once per block on the audio thread for mode values 9
    ("Formant6", one-plus-one-pole bands at half gain) and 10 ("Formant12",
    two-plus-two-pole bands). Nothing allocates, locks or throws.
*/
namespace analog
{
struct FormantPoint
{
    float position;                   // vowel position 0..1 (the last point only closes the table)
    std::array<float, 3> frequencyHz; // bands 1..3
    std::array<float, 3> gainDb;
};

// clang-format off
inline constexpr std::array<FormantPoint, 7> formantTable {{
    { 0.0f,  { 140.0f, 1200.0f, 1500.0f }, { 10.0f, -7.0f, -10.0f } },
    { 0.33f, { 300.0f,  850.0f, 1200.0f }, { 13.0f,  2.0f,  -7.0f } },
    { 0.5f,  { 300.0f,  500.0f, 1200.0f }, { 13.0f, 10.0f, -16.0f } },
    { 0.75f, { 150.0f,  450.0f, 1100.0f }, { 13.0f,  0.0f, -22.0f } },
    { 0.9f,  { 300.0f,  600.0f, 1100.0f }, { 13.0f, 13.0f,  -7.0f } },
    { 1.0f,  { 250.0f,  650.0f,  800.0f }, { 10.0f,  7.0f,  -4.0f } },
    { 2.0f,  { 250.0f,  650.0f,  800.0f }, { 10.0f,  7.0f,  -4.0f } },
}};
// clang-format on

/** What the voice knows about a formant path for one block. */
struct FormantPathSettings
{
    int modeValue = 10;               // 9 "Formant6" or 10 "Formant12"
    int driveValue = 1;               // "FilterN Drive", 1..7
    float vowelPosition = 0.0f;       // the path's resonance amount, 0..1
    float frequencyNormalised = 0.0f; // the path's frequency control, normalised 0..1
    float modulationOctaves = 0.0f;   // the path's cutoff modulation exponent
};

/** A point of the vowel table and the fraction of the way to the next one. */
struct VowelPoint
{
    int index = 0;
    float fraction = 0.0f;
};

struct FormantBands
{
    std::array<float, 3> cutoffHz {};
    std::array<float, 3> gain {}; // linear
};

/** Locates a vowel position. Positions outside 0..1, and NaN, are taken as the
    nearest end (NaN as 0), so the search always ends inside the table. */
VowelPoint findVowelPoint (float position) noexcept;

/** The bands' cutoffs (clamped to 1..22000 Hz) and gains for one block. */
FormantBands computeFormantBands (const FormantPathSettings& settings) noexcept;

/** The first half of `processFormantPath`: sets up the three band filters and
    returns the bands' linear gains. */
std::array<float, 3> prepareFormantPath (const FormantPathSettings& settings, const std::array<Filter*, 3>& bandFilters) noexcept;

/** The last half: overwrites `bus` with the gain-weighted sum of the bands. */
void mixFormantBands (const std::array<float, 3>& gains, float* bus, const std::array<float*, 3>& bandBuffers,
                      int numSamples) noexcept;

/** Sets up the three band filters (cutoff, resonance 3.8, drive, band mode),
    filters `bus` through each into its band buffer, then overwrites `bus` with
    the gain-weighted sum of the bands. Buffers hold numSamples floats and must
    be distinct from `bus`. The caller clears the filters when the path starts. */
void processFormantPath (const FormantPathSettings& settings, const std::array<Filter*, 3>& bandFilters,
                         float* bus, const std::array<float*, 3>& bandBuffers, int numSamples) noexcept;
}
