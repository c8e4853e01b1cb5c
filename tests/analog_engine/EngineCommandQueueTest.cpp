#include <gtest/gtest.h>

#include "analog_engine/EngineCommandQueue.h"

#include <bitset>

namespace
{
using Type = EngineCommandQueue::Type;

EngineCommandQueue::Command noteOn (int note) { return { Type::noteOn, static_cast<std::int8_t> (note), 100 }; }
EngineCommandQueue::Command noteOff (int note) { return { Type::noteOff, static_cast<std::int8_t> (note), 0 }; }
} // namespace

// The queue is full, so a release waits among the kept commands; while the
// render hands those over, the sender plays a key and lets it go again with
// the queue full once more. Whatever the render has handed over by then, the
// key's release must not reach it before its note-on: the key would stay
// held for good.
TEST (EngineCommandQueue, AReleaseIsNeverHandedOverBeforeItsNoteOnWhenBothAreSentDuringAHandOver)
{
    constexpr int playedKey = 100;
    EngineCommandQueue queue;
    std::bitset<128> held;
    bool playedDuringTheHandOver = false;

    const auto fillAndRelease = [&queue] (int key) {
        for (std::size_t i = 0; i <= EngineCommandQueue::capacity; ++i)
            queue.send (noteOff (1));
        queue.send (noteOff (key));
    };

    const auto apply = [&] (const EngineCommandQueue::Command& command) {
        if (command.type == Type::noteOn)
            held.set ((std::size_t) command.note);
        else if (command.type == Type::noteOff)
            held.reset ((std::size_t) command.note);

        // The first release handed over: the sender plays meanwhile.
        if (command.type == Type::noteOff && command.note == 0 && ! playedDuringTheHandOver)
        {
            playedDuringTheHandOver = true;
            queue.send (noteOn (playedKey));
            fillAndRelease (playedKey);
        }
    };

    fillAndRelease (0); // key 0's release goes aside
    for (int drain = 0; drain < 4; ++drain)
        queue.drain (apply);

    ASSERT_TRUE (playedDuringTheHandOver);
    EXPECT_FALSE (held.test (playedKey)) << "its release was handed over before its note-on";
}
