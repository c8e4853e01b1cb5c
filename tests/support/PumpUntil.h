#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace testsupport
{
/** Runs the message loop in 10 ms steps until `done` holds or `timeoutMs`
    passes; returns whether `done` held. Message thread. */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Runs the message loop until every message posted before the call has been
    delivered: a marker posted now arrives after them. For effects handed over
    through the message queue (async updates, `callAsync`, value listeners),
    and as the positive marker before asserting that nothing happened. It does
    not wait for timers: wait for a timer's effect with `pumpUntil`. Returns
    whether the marker arrived within `timeoutMs`. Message thread. */
inline bool deliverPending (int timeoutMs = 5000)
{
    const auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return pumpUntil ([&delivered] { return *delivered; }, timeoutMs);
}
} // namespace testsupport
