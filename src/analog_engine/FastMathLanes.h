#pragma once

#include "analog_engine/FastMath.h"
#include "analog_engine/VectorLanes.h"

namespace analog
{
/** Four lanes' comparison results: all bits set where true. */
using LaneMask = int __attribute__ ((vector_size (16)));

inline Lanes splat (float v) noexcept { return Lanes { v, v, v, v }; }

/** `fastExp2` of FastMath.h, lane by lane, term for term (truncation,
    the step down for a set sign bit, the polynomial and both limits). */
inline Lanes fastExp2Lanes (Lanes x) noexcept
{
    LaneMask i = __builtin_convertvector(x, LaneMask);
    i += reinterpret_cast<LaneMask> (x) >> 31;
    const Lanes f = x - __builtin_convertvector(i, Lanes);
    const Lanes c = reinterpret_cast<Lanes> ((i + 127) << 23);
    Lanes y = ((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f * c + c;
    y = x < -126.0f ? splat (0.0f) : y;
    return x >= 128.0f ? splat (0x1.0p127f) : y;
}
} // namespace analog
