#pragma once

#include "analog_engine/Filter.h"

#include <array>

/** How the voice's filter settings map onto a `Filter`.

    "Filter1 Mode"/"Filter2 Mode" hold 1..10: LP12, LP24, BP6, BP12, Notch2,
    Notch4, HP12, HP24, Formant6, Formant12. "Filter1 Drive"/"Filter2 Drive"
    hold 1..7. The helpers take those values truncated to int, once per block
    on the audio thread; a value outside its range leaves the filter unchanged.
*/
namespace analog
{
/** Mixing mode per mode value 1..8, indexed by value - 1. The formant values
    9 and 10 use entries 2 and 3 (value - 7) for their band filters. */
// clang-format off
inline constexpr std::array<FilterMode, 8> filterModes {
    FilterMode::lowPass2,  FilterMode::lowPass4,
    FilterMode::bandPass1Plus1, FilterMode::bandPass2Plus2,
    FilterMode::notch2,    FilterMode::notch4,
    FilterMode::highPass2, FilterMode::highPass4,
};
// clang-format on

/** Input saturation gain and offset per drive value 1..7, indexed by value - 1:
    1 practically clean, 2..4 symmetric and increasingly hard, 5..7 the same
    with an offset that adds even harmonics. */
inline constexpr std::array<float, 7> distK { 0.001f, 1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f };
inline constexpr std::array<float, 7> distOffset { 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.25f, 0.25f };

inline constexpr int firstFormantModeValue = 9; // "Formant6"
inline constexpr int lastFormantModeValue = 10; // "Formant12"

constexpr bool isFormantModeValue (int modeValue) noexcept
{
    return modeValue == firstFormantModeValue || modeValue == lastFormantModeValue;
}

/** Sets the mixing mode of a normal (non-formant) mode value 1..8. */
void applyFilterModeValue (Filter& filter, int modeValue) noexcept;

/** Sets the band mode of a formant mode value 9 or 10. */
void applyFormantBandModeValue (Filter& filter, int modeValue) noexcept;

/** Sets the input drive pair of a drive value 1..7. */
void applyFilterDriveValue (Filter& filter, int driveValue) noexcept;

/** Makes `filter` the noise colour filter: a one-pole low-pass without
    resonance or drive. The voice then sets its cutoff ("Noise Color", Hz) per
    block. Call once when the voice is built. */
void configureNoiseColourFilter (Filter& filter) noexcept;
}
