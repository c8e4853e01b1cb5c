#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace KRPluginCore
{
/** How juce::MidiBuffer lays its events out in its `data`: each event as its
    sample position (int32), its size in bytes (uint16) and its bytes, in the
    order of the positions. The one place that knows it; the framework's own
    `addEvent` is held to it by a test. */
namespace midibuffer
{
/** Bytes before each event's own bytes: its position and its size. */
inline constexpr int eventHeaderBytes = static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16));

/** Bytes an event of `numDataBytes` bytes takes in a buffer. */
constexpr int eventBytes (int numDataBytes) noexcept { return eventHeaderBytes + numDataBytes; }

/** Appends an event of exactly `numBytes` bytes (1..65535, the event's
        own length) at `samplePosition` to the end of `buffer`'s bytes, as
        `addEvent` would store it. `samplePosition` must be at or after every
        event already in the buffer: `addEvent` walks every event there to
        find the place, which for the thousands of a burst costs millions of
        steps. Allocates only when the buffer's reserved room is used up. */
void appendEvent (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int samplePosition);
} // namespace midibuffer
} // namespace KRPluginCore
