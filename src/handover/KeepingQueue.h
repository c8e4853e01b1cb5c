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
    the store only when the queue is then empty and no producer is between
    its look at the store and the end of its push; and the store stops
    holding only if nothing was kept while it was being taken. A producer
    looks at the store and announces its push in one atomic step, so when
    one saw the store empty just before another producer made it hold, the
    consumer sees that push under way and leaves the store for a later
    drain, after the pushed item. (Otherwise a producer could queue a note
    after a take began and then keep its release, which the ongoing take
    would hand over ahead of the note.)

    `Kept` provides:
      - `bool keep (const Item&) noexcept`: keeps what it can of the item
        (any number of threads at once); false when it keeps nothing;
      - `template <typename Emit> void takeAll (Emit&&) noexcept`: hands
        everything kept to `emit` in its own form and forgets it (the
        consumer); what is kept meanwhile may be handed out now or later;
      - `static constexpr std::size_t maxItems`: the most `takeAll` hands out.

    `PauseBeforePush` provides `static void pause() noexcept`, which a
    producer calls between its look at the store and its push: the one place
    where a scheduler's pause decides the order of the steps above. It does
    nothing in the program (`NoPauseBeforePush`, compiled away); a test
    gives one that stops a producer there for as long as it likes.

    Threads: `send` and `sendUnlessPreviousWaitsLast` from any number of
    threads at once; `drain`, `hasWaiting` and `discardAll` from one consumer
    thread at a time (or a thread that owns the consumer's side while no
    consumer runs). Nothing here locks, allocates or waits: a producer caught
    between its look and its push only makes the store wait for a later
    drain.
*/
struct NoPauseBeforePush
{
    static void pause() noexcept {}
};

template <typename Item, std::size_t capacity, typename Kept, typename PauseBeforePush = NoPauseBeforePush>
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
        return sendThrough (item, [this] (const Item& i) { return queue.push (i); });
    }

    /** As `send`, through `BoundedQueue::pushUnlessPreviousWaitsLast`: while
        the previous item sent through this call still waits last in the
        queue, the item takes no place. Items are not compared: only one kind
        of item, one whose repetition changes nothing, may be sent this way. */
    bool sendUnlessPreviousWaitsLast (const Item& item) noexcept
    {
        return sendThrough (item, [this] (const Item& i) { return queue.pushUnlessPreviousWaitsLast (i); });
    }

    /** True from the first item kept until the consumer has taken it. */
    bool isHolding() const noexcept { return (state.load (std::memory_order_acquire) & keptMask) != 0; }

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
        auto keptBefore = state.load (std::memory_order_acquire) & keptMask;

        std::size_t taken = 0;
        for (Item item; taken < budget && queue.pop (item); ++taken)
            takeQueued (std::as_const (item));

        if (keptBefore == 0 || budget - taken < Kept::maxItems)
            return;

        // A producer still about to push, or items left (the budget, or a
        // producer still filling a cell), keep the store waiting. The pushes
        // are looked at first: one that ended since has queued its item,
        // which the queue then shows.
        if ((state.load (std::memory_order_acquire) & pushingMask) != 0 || ! queue.isEmpty())
            return;

        // No push can begin while the store holds: `state` is now the count alone.
        kept.takeAll (takeKept);
        state.compare_exchange_strong (keptBefore, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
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
    // `state`: in the low half, the producers between their look at the
    // store and the end of their push; in the high half, the items kept
    // since the consumer last took them all (a count that wraps without
    // touching the low half).
    static constexpr std::uint64_t pushingOne = 1, keptOne = std::uint64_t { 1 } << 32;
    static constexpr std::uint64_t pushingMask = keptOne - 1, keptMask = ~pushingMask;

    /** Queues through `push` unless the store holds something, else keeps. */
    template <typename Push>
    bool sendThrough (const Item& item, Push&& push) noexcept
    {
        if (beginPush())
        {
            PauseBeforePush::pause();
            const auto queued = push (item);
            state.fetch_sub (pushingOne, std::memory_order_release);
            if (queued)
                return true;
        }

        return keep (item);
    }

    /** Announces a push unless the store holds something; both in one step,
        so the store cannot start holding between the look and the push
        without the consumer seeing the push coming. */
    bool beginPush() noexcept
    {
        auto current = state.load (std::memory_order_relaxed);
        do
        {
            if ((current & keptMask) != 0)
                return false;
        } while (! state.compare_exchange_weak (current, current + pushingOne, std::memory_order_acquire, std::memory_order_relaxed));

        return true;
    }

    bool keep (const Item& item) noexcept
    {
        if (! kept.keep (item))
            return false;

        state.fetch_add (keptOne, std::memory_order_release);
        return true;
    }

    BoundedQueue<Item, capacity> queue;
    Kept kept;
    std::atomic<std::uint64_t> state { 0 };
};
} // namespace handover
