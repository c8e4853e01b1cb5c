#pragma once

#include "handover/KeepingQueue.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

/** The hand-over of note events, resets and all-sound-off requests to the
    engine's render.

    The engine's noteOn, noteOff, reset and allSoundOff may be called from any
    thread while the audio thread renders. A call from another thread than
    the render's only sends a small command here (resets always do); the
    render takes them at the start of its next engine block and applies them
    in the order they were sent, so a reset never overtakes a note that was
    sent before it, nor swallows one sent after it. A reset sent right after
    a reset still waiting takes no place in the queue.

    No key is ever left held because the queue was full: a command that finds
    it full is kept aside by what it releases, a note-off as its key, a reset
    or an all-sound-off as a flag, and handed over after the commands queued
    before it, in that order (see handover::KeepingQueue). A note-on kept
    aside has nothing to release and is lost: a note that never sounds, never
    one that never stops.

    Threads: `send` from any thread; `drain` from the audio thread only (or
    from a thread that owns the engine while nothing renders). Nothing here
    allocates, locks or throws.
*/
class EngineCommandQueue
{
public:
    enum class Type : std::uint8_t
    {
        noteOn,
        noteOff,
        reset,
        allSoundOff
    };

    struct Command
    {
        Type type = Type::reset;
        std::int8_t note = 0;
        std::int8_t velocity = 0;
    };

    /** Enough for many seconds of dense playing between two engine blocks. */
    static constexpr std::size_t capacity = 1024;

    /** Any thread: queues `command`, or keeps aside what it releases. */
    void send (const Command& command) noexcept
    {
        if (command.type == Type::reset)
            queue.sendUnlessPreviousWaitsLast (command);
        else
            queue.send (command);
    }

    /** Consumer: hands every queued command to `apply`, oldest first; then,
        once nothing queued before it is left, what was kept aside: a note-off
        per kept key, lowest first, then a reset and an all-sound-off when one
        was kept. */
    template <typename Apply>
    void drain (Apply&& apply) noexcept
    {
        queue.drain (apply);
    }

private:
    static constexpr int numKeys = 128;

    /** What a full queue keeps of the commands (handover::KeepingQueue's
        `Kept`). */
    class KeptCommands
    {
    public:
        static constexpr std::size_t maxItems = numKeys + 2;

        bool keep (const Command& command) noexcept
        {
            switch (command.type)
            {
                case Type::noteOff:
                    if (command.note < 0)
                        return false;
                    keys[static_cast<std::size_t> (command.note) / 64].fetch_or (std::uint64_t { 1 } << (command.note % 64),
                                                                                 std::memory_order_release);
                    return true;
                case Type::reset:
                    reset.store (true, std::memory_order_release);
                    return true;
                case Type::allSoundOff:
                    soundOff.store (true, std::memory_order_release);
                    return true;
                case Type::noteOn:
                    break;
            }
            return false;
        }

        template <typename Apply>
        void takeAll (Apply& apply) noexcept
        {
            for (std::size_t word = 0; word < keys.size(); ++word)
                for (auto bits = keys[word].exchange (0, std::memory_order_acq_rel); bits != 0; bits &= bits - 1)
                    apply (Command { Type::noteOff, static_cast<std::int8_t> (word * 64 + static_cast<std::size_t> (std::countr_zero (bits))), 0 });

            if (reset.exchange (false, std::memory_order_acq_rel))
                apply (Command { Type::reset, 0, 0 });

            if (soundOff.exchange (false, std::memory_order_acq_rel))
                apply (Command { Type::allSoundOff, 0, 0 });
        }

    private:
        std::array<std::atomic<std::uint64_t>, numKeys / 64> keys {};
        std::atomic<bool> reset { false }, soundOff { false };
    };

    handover::KeepingQueue<Command, capacity, KeptCommands> queue;
};
