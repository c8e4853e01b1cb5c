#pragma once

#include <juce_events/juce_events.h>

#include <functional>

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
} // namespace testsupport
