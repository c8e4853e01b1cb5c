#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace handover
{
/** A fixed-size queue of plain items from any number of threads to one.

    Each cell carries a sequence number that says whether it is free for the
    producer of that round or filled for the consumer (the scheme of
    D. Vyukov's bounded queue). A producer claims a cell with one
    compare-and-swap and never waits: a full queue refuses the item at once.
    The consumer never waits either: a cell claimed but not yet filled ends
    its pops for now.

    Threads: `push` and `pushUnlessPreviousWaitsLast` from any thread; `pop` and
    `isEmpty` from one consumer thread at a time. Nothing here allocates,
    locks or throws.
*/
template <typename Item, std::size_t capacity>
class BoundedQueue
{
public:
    static_assert (capacity >= 2 && (capacity & (capacity - 1)) == 0, "capacity must be a power of two");

    BoundedQueue() noexcept
    {
        for (std::size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** Queues `item`; false, with nothing queued, when the queue is full. */
    bool push (const Item& item) noexcept
    {
        std::size_t position = 0;
        return pushAt (item, position);
    }

    /** As `push`, unless the previous item pushed through this call is still
        the newest in the queue and the consumer has not taken it yet: then
        nothing is queued and the waiting item stands for both (true). The
        items are not compared: push only one kind of item through here, one
        whose repetition changes nothing, so that a producer that pushes it
        again and again while nothing is taken cannot fill the queue.

        The check is conservative: when another producer pushes at the same
        moment, or the consumer is taking the earlier item, the item is
        pushed. It is skipped only while the earlier one still waits with
        nothing behind it, so it takes effect after this call as well. */
    bool pushUnlessPreviousWaitsLast (const Item& item) noexcept
    {
        const auto last = previousPosition.load (std::memory_order_acquire);

        if (last != noPosition
            && cells[last & mask].sequence.load (std::memory_order_acquire) <= last + 1
            && writePosition.load (std::memory_order_acquire) == last + 1)
            return true;

        std::size_t position = 0;
        if (! pushAt (item, position))
            return false;

        previousPosition.store (position, std::memory_order_release);
        return true;
    }

    /** Consumer: takes the oldest complete item; false when there is none. */
    bool pop (Item& item) noexcept
    {
        auto& cell = cells[readPosition & mask];
        if (cell.sequence.load (std::memory_order_acquire) != readPosition + 1)
            return false;

        item = cell.item;
        cell.sequence.store (readPosition + capacity, std::memory_order_release);
        ++readPosition;
        return true;
    }

    /** Consumer: true when every item claimed so far has been popped. False
        while a producer is still filling a cell it claimed. */
    bool isEmpty() const noexcept { return writePosition.load (std::memory_order_acquire) == readPosition; }

private:
    static constexpr std::size_t mask = capacity - 1;
    static constexpr std::size_t noPosition = ~std::size_t { 0 };

    /** Claims the next cell, fills it and tells which position it took. */
    bool pushAt (const Item& item, std::size_t& claimed) noexcept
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
                    cell.item = item;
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
        Item item {};
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    std::atomic<std::size_t> previousPosition { noPosition }; ///< where pushUnlessPreviousWaitsLast last pushed

    alignas (64) std::size_t readPosition = 0;
};
} // namespace handover
