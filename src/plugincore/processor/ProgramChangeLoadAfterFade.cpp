#include "plugincore/processor/ProgramChangeLoadAfterFade.h"

namespace KRPluginCore
{
void ProgramChangeLoadAfterFade::hold (std::unique_ptr<juce::XmlElement> document, std::uint32_t blocks, double nowMs) noexcept
{
    held = std::move (document);
    ticket = latestTicket;
    blocksSeen = blocks;
    heldAt = blockSeenAt = nowMs;
}

bool ProgramChangeLoadAfterFade::isDue (Ticket faded, std::uint32_t blocks, double nowMs) noexcept
{
    if (! isHolding())
        return false;

    // Tickets count up and may wrap: compared as a difference.
    if (static_cast<std::int32_t> (faded - ticket) >= 0 || nowMs - heldAt >= longestMs)
        return true;

    // Blocks run: the audio thread answers within a few of them.
    if (blocks != blocksSeen)
    {
        blocksSeen = blocks;
        blockSeenAt = nowMs;
        return false;
    }

    return nowMs - blockSeenAt >= noBlockMs;
}
} // namespace KRPluginCore
