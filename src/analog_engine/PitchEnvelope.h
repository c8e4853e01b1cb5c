#pragma once

#include "analog_engine/EngineTiming.h"
#include "analog_engine/FastMath.h"

#include <limits>

namespace analog
{
/** An oscillator's pitch envelope: a note starts detuned by `initialOffset`
    semitones and the offset returns to 0 in a straight line.

    Stepped once per 32-sample engine block by the voice (audio thread).
    Plain data; nothing here allocates, locks or throws.
*/
struct PitchEnvelope
{
    float controlRate = timing::controlRate; ///< steps per second
    int stepsPerBlock = 1;
    float riseRate = std::numeric_limits<float>::infinity(); ///< semitones/s while the offset is negative
    float fallRate = std::numeric_limits<float>::infinity(); ///< semitones/s while the offset is positive
    float initialOffset = 0.0f;                              ///< semitones at the start of a note
    bool restart = false;                                    ///< the next `advance` starts from `initialOffset`
    float currentOffset = 0.0f;                              ///< semitones

    /** Derives the envelope from the "OscN Pitch Env Initial" (-100..100) and
        "OscN Pitch Env Time" (0..100) controls: |initial| 100 is about 72
        semitones, time 0 about 19 ms, 50 about 0.43 s, 100 about 10 s. */
    void set (float initialControl, float timeControl) noexcept
    {
        const float magnitude = initialControl < 0.0f ? -initialControl : initialControl;
        const float amount = fastExp2 ((magnitude * 0.06356349f - 2.0780933f) * 1.442695f) - 0.12516867f;
        const float seconds = fastExp2 ((timeControl * 0.062795825f - 3.9769974f) * 1.442695f);

        initialOffset = initialControl < 0.0f ? -amount : amount;
        riseRate = fallRate = amount / seconds;
    }

    /** One block: starts over if asked, then moves the offset toward 0. */
    void advance() noexcept
    {
        if (restart)
        {
            currentOffset = initialOffset;
            restart = false;
        }

        for (int step = 0; step < stepsPerBlock; ++step)
        {
            if (currentOffset > 0.0f)
            {
                currentOffset -= fallRate / controlRate;
                if (! (currentOffset > 0.0f))
                    currentOffset = 0.0f;
            }
            else if (currentOffset < 0.0f)
            {
                currentOffset += riseRate / controlRate;
                if (! (currentOffset < 0.0f))
                    currentOffset = 0.0f;
            }
        }
    }
};
}
