#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport
{
/** Waits, yielding, until `done` holds or `timeoutMs` passes; returns
    whether `done` held. For conditions another thread brings about (a count
    an audio or MIDI thread raises); it runs no message loop, see pumpUntil
    for that. Any thread. */
inline bool waitUntil (const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::yield();
    }

    return true;
}
} // namespace testsupport
