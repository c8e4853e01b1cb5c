#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

/** The hand-over of note events and reset requests to the engine's render.

    The processor calls the engine's noteOn, noteOff and reset from the audio
    thread (MIDI dispatch, the sound-off switch) and from the message thread
    (releasing held keys and resetting after a preset load), while the audio
    thread renders. Every such call only pushes a small command here; the
    render pops them at the start of its next engine block and applies them in
    the order they were pushed, so a reset never overtakes a note that was
    sent before it, nor swallows one sent after it.

    A bounded multi-producer, single-consumer ring of fixed capacity: each cell
    carries a sequence number that says whether it is free for the producer of
    that round or filled for the consumer (the scheme of D. Vyukov's bounded
    queue). Producers claim a cell with one compare-and-swap; the consumer never
    waits: a cell claimed but not yet filled simply ends this block's drain.

    Threads: `push` from any thread, `pop` from the audio thread only (or from
    a thread that owns the engine while nothing renders). Nothing here
    allocates, locks or throws.
*/
class EngineCommandQueue
{
public:
    enum class Type : std::uint8_t
    {
        noteOn,
        noteOff,
        reset
    };

    struct Command
    {
        Type type = Type::reset;
        std::int8_t note = 0;
        std::int8_t velocity = 0;
    };

    /** Enough for many seconds of dense playing between two engine blocks. */
    static constexpr std::size_t capacity = 1024;

    EngineCommandQueue() noexcept
    {
        for (std::size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** Returns false, dropping the command, when the queue is full. */
    bool push (const Command& command) noexcept
    {
        std::size_t position = 0;
        return pushAt (command, position);
    }

    /** Pushes a reset unless the newest command in the queue is a reset the
        consumer has not taken yet: a reset right after a reset would change
        nothing, and a caller that resets once per audio block while nothing
        renders (the sound-off switch) must not fill the queue and so drop the
        notes that follow. Returns false when the queue is full.

        The check is conservative: when another producer pushes at the same
        moment, or the consumer is taking the earlier reset, the reset is
        pushed. It is skipped only while the earlier reset is still waiting
        with nothing behind it, so it takes effect after this call as well. */
    bool pushReset() noexcept
    {
        const auto last = lastResetPosition.load (std::memory_order_acquire);

        if (last != noPosition
            && cells[last & mask].sequence.load (std::memory_order_acquire) <= last + 1
            && writePosition.load (std::memory_order_acquire) == last + 1)
            return true;

        std::size_t position = 0;
        if (! pushAt ({ Type::reset, 0, 0 }, position))
            return false;

        lastResetPosition.store (position, std::memory_order_release);
        return true;
    }

    /** Takes the oldest complete command; false when there is none. Consumer only. */
    bool pop (Command& command) noexcept
    {
        auto& cell = cells[readPosition & mask];
        if (cell.sequence.load (std::memory_order_acquire) != readPosition + 1)
            return false;

        command = cell.command;
        cell.sequence.store (readPosition + capacity, std::memory_order_release);
        ++readPosition;
        return true;
    }

private:
    static_assert ((capacity & (capacity - 1)) == 0, "capacity must be a power of two");
    static constexpr std::size_t mask = capacity - 1;
    static constexpr std::size_t noPosition = ~std::size_t { 0 };

    /** Claims the next cell, fills it and tells which position it took. */
    bool pushAt (const Command& command, std::size_t& claimed) noexcept
    {
        auto position = writePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto lag = static_cast<std::ptrdiff_t> (sequence) - static_cast<std::ptrdiff_t> (position);

            if (lag == 0)
            {
                if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.command = command;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    claimed = position;
                    return true;
                }
            }
            else if (lag < 0)
            {
                return false;
            }
            else
            {
                position = writePosition.load (std::memory_order_relaxed);
            }
        }
    }

    struct Cell
    {
        std::atomic<std::size_t> sequence { 0 };
        Command command;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    std::atomic<std::size_t> lastResetPosition { noPosition }; ///< where the newest reset went
    alignas (64) std::size_t readPosition = 0;
};
