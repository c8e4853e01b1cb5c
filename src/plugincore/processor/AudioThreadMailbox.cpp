#include "plugincore/processor/AudioThreadMailbox.h"

namespace KRPluginCore
{
std::uint32_t AudioThreadMailbox::postProgramChange (int program) noexcept
{
    if (++lastTicket == 0) // 0 means "none"
        lastTicket = 1;

    pendingProgramChange.store ((static_cast<std::uint64_t> (lastTicket) << 32) | static_cast<std::uint32_t> (program));
    return lastTicket;
}

std::optional<AudioThreadMailbox::ProgramChange> AudioThreadMailbox::takeProgramChange() noexcept
{
    const auto pending = pendingProgramChange.exchange (0);
    if (pending == 0)
        return std::nullopt;

    return ProgramChange { static_cast<std::int32_t> (static_cast<std::uint32_t> (pending)), static_cast<std::uint32_t> (pending >> 32) };
}

void AudioThreadMailbox::reportProgramChangeLoaded (std::uint32_t ticket, bool soundReplaced) noexcept
{
    // The replacement first: whoever sees the load done sees it too.
    if (soundReplaced)
        replacingTicket.store (ticket, std::memory_order_release);

    loadedTicket.store (ticket, std::memory_order_release);
}

bool AudioThreadMailbox::postParameterValue (int index, float value) noexcept
{
    const auto scope = valueFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false;

    values[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = { index, value };
    return true;
}
} // namespace KRPluginCore
