#pragma once

namespace analog
{
/** Four floats worked on as one, one lane per filter or resampler. The
    operations are element-wise IEEE ones, so each lane's result is
    bit-identical to the scalar code doing the same steps in the same order
    (no fused multiply-add: the engine is built without it). */
using Lanes = float __attribute__ ((vector_size (16)));

inline constexpr int laneWidth = static_cast<int> (sizeof (Lanes) / sizeof (float));
} // namespace analog
