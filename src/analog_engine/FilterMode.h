#pragma once

#include <array>

namespace analog
{
/** The responses a `Filter` can mix from its input and four stage outputs.
    The numbers are stored in presets through the voice's mode table, so they
    never change. */
enum class FilterMode : int
{
    lowPass1 = 1, // 6 dB/oct
    lowPass2,
    lowPass3,
    lowPass4, // 24 dB/oct
    highPass1,
    highPass2,
    highPass3,
    highPass4,
    bandPass1Plus1,
    bandPass2Plus2,
    notch2,
    notch4,
    allPass3, // phase shifter
    bandPass1LowPlus2High,
    bandPass1LowPlus3High,
    lowPass1WithNotch,
    lowPass1WithAllPass3,
};

inline constexpr int firstFilterMode = static_cast<int> (FilterMode::lowPass1);
inline constexpr int lastFilterMode = static_cast<int> (FilterMode::lowPass1WithAllPass3);

/** Mixing weights of (input, y1, y2, y3, y4) per mode, indexed by mode - 1.
    With one stage H = lowpass, each row is a polynomial in H: a high-pass of
    n poles is (1 - H)^n, a band-pass is a product of both kinds, and so on. */
// clang-format off
inline constexpr std::array<std::array<float, 5>, 17> filterModeWeights {{
    { 0,  1,   0,   0,  0 },  // lowPass1
    { 0,  0,   1,   0,  0 },  // lowPass2
    { 0,  0,   0,   1,  0 },  // lowPass3
    { 0,  0,   0,   0,  1 },  // lowPass4
    { 1, -1,   0,   0,  0 },  // highPass1
    { 1, -2,   1,   0,  0 },  // highPass2
    { 1, -3,   3,  -1,  0 },  // highPass3
    { 1, -4,   6,  -4,  1 },  // highPass4
    { 0,  2,  -2,   0,  0 },  // bandPass1Plus1
    { 0,  0,   6, -12,  6 },  // bandPass2Plus2
    { 1, -2,   2,   0,  0 },  // notch2
    { 1, -4,   8,  -8,  4 },  // notch4
    { 1, -6,  12,  -8,  0 },  // allPass3
    { 0,  3,  -6,   3,  0 },  // bandPass1LowPlus2High
    { 0,  4, -12,  12, -4 },  // bandPass1LowPlus3High
    { 0,  1,  -2,   2,  0 },  // lowPass1WithNotch
    { 0,  1,  -6,  12, -8 },  // lowPass1WithAllPass3
}};
// clang-format on
}
