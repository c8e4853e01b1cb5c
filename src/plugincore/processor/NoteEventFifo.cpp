/*
 * Turns note events into three MIDI bytes and passes events one at a time through a fixed ring.
 * `push` fills the slot the AbstractFifo hands out, `pop` takes the oldest, and `discardAll` drops
 * whatever waits.
 */
#include "plugincore/processor/NoteEventFifo.h"

#include "plugincore/processor/ChannelMessages.h"

namespace KRPluginCore
{
namespace
{
constexpr juce::uint8 noteOffStatus = 0x80;
constexpr juce::uint8 noteOnStatus = 0x90;
}

std::array<juce::uint8, 3> NoteEvent::toBytes() const noexcept
{
    // Channels are clamped to 1..16 and made 0-based, so channel 0 is sent as 1; a note-on on
    // channel 10 gets status 0x90 | 9 = 0x99.
    const auto channelBits = static_cast<juce::uint8> ((juce::jlimit (1, 16, static_cast<int> (channel)) - 1) & 0x0F);
    const auto status = [channelBits] (juce::uint8 kindBits) { return static_cast<juce::uint8> (kindBits | channelBits); };
    const auto noteBits = static_cast<juce::uint8> (note & 0x7F);
    const auto velocityBits = static_cast<juce::uint8> (velocity & 0x7F);

    // clang-format off
    switch (kind)
    {
        case Kind::noteOn:  return { status (noteOnStatus), noteBits, velocityBits };
        case Kind::noteOff: return { status (noteOffStatus), noteBits, velocityBits };
    }
    // clang-format on

    jassertfalse;
    return {};
}

//==============================================================================
bool NoteEventFifo::push (const NoteEvent& event) noexcept
{
    const auto scope = fifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    // A one-item write gets room in the first block or in the wrapped second block, never both, so
    // whichever block is non-empty holds the slot.
    events[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = event;
    return true;
}

bool NoteEventFifo::pop (NoteEvent& event) noexcept
{
    const auto scope = fifo.read (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    event = events[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    return true;
}

void NoteEventFifo::discardAll() noexcept
{
    // Reading every ready item and letting the scope end marks them all as consumed without
    // copying any.
    const auto scope = fifo.read (fifo.getNumReady());
    juce::ignoreUnused (scope);
}
} // namespace KRPluginCore
