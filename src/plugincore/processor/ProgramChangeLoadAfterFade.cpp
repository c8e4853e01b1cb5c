#include "plugincore/processor/ProgramChangeLoadAfterFade.h"

namespace KRPluginCore
{
void ProgramChangeLoadAfterFade::hold (std::unique_ptr<juce::XmlElement> document, double nowMs) noexcept
{
    held = std::move (document);
    ticket = latestTicket;
    heldAt = nowMs;
}

bool ProgramChangeLoadAfterFade::isDue (Ticket faded, double nowMs) const noexcept
{
    // Tickets count up and may wrap: compared as a difference.
    return isHolding() && (static_cast<std::int32_t> (faded - ticket) >= 0 || nowMs - heldAt >= maxWaitMs);
}
} // namespace KRPluginCore
