/*
 * Program changes travel as one 64-bit atomic word, packed on the audio thread and unpacked on the
 * message thread; load tickets are published with release stores; parameter values pass through a
 * fixed FIFO slot array.
 */
#include "plugincore/processor/AudioThreadMailbox.h"

namespace KRPluginCore
{
namespace
{
constexpr std::uint32_t programBits = 0xFFFF, silentBit = 1u << 31;
}

std::uint32_t AudioThreadMailbox::postProgramChange (int program, bool silent) noexcept
{
    // Wrapping past the top skips 0, so a posted word is never 0 even for program 0 not silent,
    // and 0 can mean empty.
    if (++lastTicket == 0) // 0 means "none"
        lastTicket = 1;

    const auto low = (static_cast<std::uint32_t> (program) & programBits) | (silent ? silentBit : 0u);
    // Overwrites any change not yet taken, so only the latest of a burst survives.
    pendingProgramChange.store ((static_cast<std::uint64_t> (lastTicket) << 32) | low);
    return lastTicket;
}

std::optional<AudioThreadMailbox::ProgramChange> AudioThreadMailbox::takeProgramChange() noexcept
{
    // Clearing in the same step hands each change over exactly once.
    const auto pending = pendingProgramChange.exchange (0);
    if (pending == 0)
        return std::nullopt;

    const auto low = static_cast<std::uint32_t> (pending);
    return ProgramChange { static_cast<int> (low & programBits), static_cast<std::uint32_t> (pending >> 32), (low & silentBit) != 0 };
}

void AudioThreadMailbox::reportProgramChangeLoaded (std::uint32_t ticket, std::uint32_t replacedBy) noexcept
{
    // The replacement first: whoever sees the load done sees it too.
    if (replacedBy != 0)
        replacingTicket.store (replacedBy, std::memory_order_release);

    loadedTicket.store (ticket, std::memory_order_release);
}

bool AudioThreadMailbox::postParameterValue (int index, float value) noexcept
{
    const auto scope = valueFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    // A one-item write lands in one of the two blocks; take whichever is non-empty.
    values[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { index, value };
    return true;
}
} // namespace KRPluginCore
