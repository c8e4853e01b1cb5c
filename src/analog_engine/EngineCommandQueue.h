#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

/** The hand-over of note events, resets and all-sound-off requests to the
    engine's render.

    The engine's noteOn, noteOff, reset and allSoundOff may be called from any
    thread while the audio thread renders. A call from another thread than
    the render's only pushes a small command here (resets always do); the
    render pops them at the start of its next engine block and applies them in
    the order they were pushed, so a reset never overtakes a note that was
    sent before it, nor swallows one sent after it.

    No key is ever left held because the queue was full. A command that finds
    it full is kept aside by what it releases: a note-off as its key, a reset
    or an all-sound-off as a flag. From then on every command goes aside the
    same way until the consumer has taken what was kept, so nothing sent later
    can overtake it; the consumer takes it once the commands queued before it
    are applied. A note-on kept aside has nothing to release and is lost: a
    note that never sounds, never one that never stops.

    A bounded multi-producer, single-consumer ring of fixed capacity: each cell
    carries a sequence number that says whether it is free for the producer of
    that round or filled for the consumer (the scheme of D. Vyukov's bounded
    queue). Producers claim a cell with one compare-and-swap; the consumer never
    waits: a cell claimed but not yet filled simply ends this block's drain.

    Threads: `send`, `push` and `pushReset` from any thread; `drain` and `pop`
    from the audio thread only (or from a thread that owns the engine while
    nothing renders). Nothing here allocates, locks or throws.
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

    EngineCommandQueue() noexcept
    {
        for (std::size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** Any thread: queues `command` (a reset as `pushReset` does), or keeps
        aside what it releases when the queue is full (see above). */
    void send (const Command& command) noexcept
    {
        if (! keptAside.load (std::memory_order_acquire))
        {
            std::size_t position = 0;
            if (command.type == Type::reset ? pushReset() : pushAt (command, position))
                return;
        }

        keepAside (command);
    }

    /** Consumer: hands every queued command to `apply`, oldest first; then,
        once nothing queued before it is left, what was kept aside: a note-off
        per kept key, lowest first, then a reset and an all-sound-off when one
        was kept. */
    template <typename Apply>
    void drain (Apply&& apply) noexcept
    {
        // Read before the queue: whatever was queued before something went
        // aside is then visible to the pops below.
        const bool wasKeptAside = keptAside.load (std::memory_order_acquire);

        for (Command command; pop (command);)
            apply (command);

        // A producer still filling a cell it claimed stops the pops early;
        // what was kept aside then waits for the next drain.
        if (wasKeptAside && writePosition.load (std::memory_order_acquire) == readPosition)
            takeKeptAside (apply);
    }

    /** Queues a command; false, with nothing queued, when the queue is full. */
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
    static constexpr int numKeys = 128;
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

    void keepAside (const Command& command) noexcept
    {
        switch (command.type)
        {
            case Type::noteOff:
                if (command.note < 0)
                    return;
                keptKeys[static_cast<std::size_t> (command.note) / 64].fetch_or (std::uint64_t { 1 } << (command.note % 64),
                                                                                 std::memory_order_relaxed);
                break;
            case Type::reset:
                keptReset.store (true, std::memory_order_relaxed);
                break;
            case Type::allSoundOff:
                keptSoundOff.store (true, std::memory_order_relaxed);
                break;
            case Type::noteOn:
                return;
        }

        keptAside.store (true, std::memory_order_release);
    }

    template <typename Apply>
    void takeKeptAside (Apply& apply) noexcept
    {
        // Cleared first: what a producer keeps from here on shows in the
        // exchanges below or, if it comes later, at the next drain.
        keptAside.exchange (false, std::memory_order_acq_rel);

        for (std::size_t word = 0; word < keptKeys.size(); ++word)
            for (auto keys = keptKeys[word].exchange (0, std::memory_order_acq_rel); keys != 0; keys &= keys - 1)
                apply (Command { Type::noteOff, static_cast<std::int8_t> (word * 64 + static_cast<std::size_t> (std::countr_zero (keys))), 0 });

        if (keptReset.exchange (false, std::memory_order_acq_rel))
            apply (Command { Type::reset, 0, 0 });

        if (keptSoundOff.exchange (false, std::memory_order_acq_rel))
            apply (Command { Type::allSoundOff, 0, 0 });
    }

    struct Cell
    {
        std::atomic<std::size_t> sequence { 0 };
        Command command;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    std::atomic<std::size_t> lastResetPosition { noPosition }; ///< where the newest reset went

    // What a full queue kept aside (see the class comment).
    std::atomic<bool> keptAside { false };
    std::array<std::atomic<std::uint64_t>, numKeys / 64> keptKeys {};
    std::atomic<bool> keptReset { false }, keptSoundOff { false };

    alignas (64) std::size_t readPosition = 0;
};
