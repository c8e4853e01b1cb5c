/*
 * Provides the one process-wide random generator, shared by every caller of engineRandom.
 */
#include "analog_engine/FastMath.h"

namespace analog
{
RandomGenerator& engineRandom() noexcept
{
    // Built on the first call from `initialState` and never reseeded, so every draw continues the
    // same sequence.
    static RandomGenerator generator;
    return generator;
}
}
