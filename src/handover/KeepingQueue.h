#pragma once

#include "handover/BoundedQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace handover
{
/** A fixed-size queue between threads that keeps, instead of dropping, what
    must not be lost when it is full.

    The thread that fills such a queue must never wait, so a full queue
    cannot take what comes next. An item that finds it full goes to a store
    of fixed size, `Kept`, which keeps what matters of it (for MIDI: the
    releases, the latest values and the keys left down, see KeptMidi) and
    may refuse the rest (lost, as `send` reports). From then on every item goes to the store the
    same way, until the consumer has taken what was kept, so nothing sent
    later can overtake it. The consumer hands the store's contents over only
    after everything queued before it.

    The order of those steps is what makes a note's release never arrive
    before the note itself, and it is written here once: the consumer reads
    whether the store holds anything before it looks at the queue; it takes
    the store only when the queue is then empty; and the store stops holding
    only if nothing was kept while it was being taken. (Stopping earlier would
    let a producer queue a note and then keep its release, which the ongoing
    take could hand over ahead of the note.)

    `Kept` provides:
      - `bool keep (const Item&) noexcept`: keeps what it can of the item
        (any number of threads at once); false when it keeps nothing;
      - `template <typename Emit> void takeAll (Emit&&) noexcept`: hands
        everything kept to `emit` in its own form and forgets it (the
        consumer); what is kept meanwhile may be handed out now or later;
      - `static constexpr std::size_t maxItems`: the most `takeAll` hands out.

    Threads: `send` and `sendUnlessRepeated` from any thread; `drain`,
    `hasWaiting` and `discardAll` from one consumer thread at a time (or a
    thread that owns the consumer's side while no consumer runs). Nothing here
    locks, allocates or waits.
*/
template <typename Item, std::size_t capacity, typename Kept>
class KeepingQueue
{
public:
    static constexpr std::size_t unlimited = ~std::size_t { 0 };

    //==========================================================================
    // Producers.

    /** Queues `item`, or keeps what `Kept` keeps of it when it may not be
        queued; false when it was lost. */
    bool send (const Item& item) noexcept
    {
        if (! isHolding() && queue.push (item))
            return true;

        return keep (item);
    }

    /** As `send`, through `BoundedQueue::pushUnlessRepeated`: an item that
        repeats one still waiting with nothing behind it takes no place. */
    bool sendUnlessRepeated (const Item& item) noexcept
    {
        if (! isHolding() && queue.pushUnlessRepeated (item))
            return true;

        return keep (item);
    }

    /** True from the first item kept until the consumer has taken it. */
    bool isHolding() const noexcept { return keptSinceTaken.load (std::memory_order_acquire) != 0; }

    //==========================================================================
    // Consumer.

    /** True when something is queued or kept. */
    bool hasWaiting() const noexcept { return isHolding() || ! queue.isEmpty(); }

    /** Hands the queued items to `takeQueued (const Item&)`, oldest first,
        then, once nothing queued before it is left, what the store kept to
        `takeKept`, in the store's form. At most `budget` items in all: the
        store is taken only when its `maxItems` fit in what is left of the
        budget; whatever is not taken waits for the next call. */
    template <typename TakeQueued, typename TakeKept>
    void drain (TakeQueued&& takeQueued, TakeKept&& takeKept, std::size_t budget = unlimited) noexcept
    {
        // Read before the queue: whatever was queued before something was
        // kept is then visible to the pops below.
        auto keptBefore = keptSinceTaken.load (std::memory_order_acquire);

        std::size_t taken = 0;
        for (Item item; taken < budget && queue.pop (item); ++taken)
            takeQueued (std::as_const (item));

        // Items left (the budget, or a producer still filling a cell) keep
        // the store waiting.
        if (keptBefore == 0 || ! queue.isEmpty() || budget - taken < Kept::maxItems)
            return;

        kept.takeAll (takeKept);
        keptSinceTaken.compare_exchange_strong (keptBefore, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
    }

    /** `drain` with one callable for both forms. */
    template <typename Take>
    void drain (Take&& take) noexcept
    {
        drain (take, take);
    }

    /** Drops what is queued and kept, as a drain that uses none of it. */
    void discardAll() noexcept
    {
        drain ([] (auto&&...) {});
    }

private:
    bool keep (const Item& item) noexcept
    {
        if (! kept.keep (item))
            return false;

        keptSinceTaken.fetch_add (1, std::memory_order_release);
        return true;
    }

    BoundedQueue<Item, capacity> queue;
    Kept kept;
    std::atomic<std::uint32_t> keptSinceTaken { 0 }; ///< items kept since the consumer last took them all
};
} // namespace handover
