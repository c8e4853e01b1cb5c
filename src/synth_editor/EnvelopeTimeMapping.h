#pragma once

/** How the amplifier and filter pages turn an envelope time (milliseconds,
    5 to 15000) into the envelope drawing's share of one time unit (0 to 1)
    and back. The curve gives short times most of the drawing:
    share(t) = ((t - 5) / 14995) ^ 0.3, time(s) = 5 + 14995 * s ^ (1 / 0.3),
    both limited to their ranges, in single precision. */
namespace EnvelopeTimeMapping
{
float shareOfTime (float milliseconds) noexcept;
float timeOfShare (float share) noexcept;
}
