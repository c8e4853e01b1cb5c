#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace KRUtilities
{
/** Hands an immutable value from the message thread to ONE real-time reader
    (the audio thread) without a lock or an allocation on the reader's side.

    The writer builds a new value and publishes it; the reader borrows the
    current value for the length of a `ReadScope`. A published value that the
    reader might still be looking at is not deleted: the reader announces the
    value it borrows in a hazard slot and checks that it is still current
    before it uses it, and the writer only deletes retired values that are not
    in that slot. Retired values are deleted by later publishes (or by
    `reclaim`), always on the writer's thread.

    Threads: `publish`, `reclaim` and `current` are for the writer (message
    thread) only; `ReadScope` is for the single reader. Both sides may run at
    once. The object must outlive the reader's use of it.
*/
template <typename Value>
class RealtimeSnapshot
{
public:
    explicit RealtimeSnapshot (std::unique_ptr<Value> initial = std::make_unique<Value>())
        : latest (initial.release())
    {
    }

    ~RealtimeSnapshot() { delete latest.load(); }

    RealtimeSnapshot (const RealtimeSnapshot&) = delete;
    RealtimeSnapshot& operator= (const RealtimeSnapshot&) = delete;

    /** Writer: makes `next` the value every later `ReadScope` sees. */
    void publish (std::unique_ptr<Value> next)
    {
        retired.emplace_back (latest.exchange (next.release()));
        reclaim();
    }

    /** Writer: deletes every retired value the reader is not using. */
    void reclaim()
    {
        const Value* inUse = hazard.load();
        std::erase_if (retired, [inUse] (const auto& v) { return v.get() != inUse; });
    }

    /** Writer: the value last published. */
    const Value& current() const noexcept { return *latest.load(); }

    /** Reader: borrows the current value until the scope ends. Never blocks;
        it only retries when a publish lands between its two loads. */
    class ReadScope
    {
    public:
        explicit ReadScope (const RealtimeSnapshot& s) noexcept : owner (s), value (s.acquire()) {}
        ~ReadScope() { owner.hazard.store (nullptr); }

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;

        const Value& operator*() const noexcept { return *value; }
        const Value* operator->() const noexcept { return value; }

    private:
        const RealtimeSnapshot& owner;
        const Value* value;
    };

private:
    const Value* acquire() const noexcept
    {
        const Value* candidate = latest.load();

        for (;;)
        {
            hazard.store (candidate);

            // If the writer replaced the value before it could see our hazard,
            // it may already have deleted it: take the newer one instead.
            const Value* again = latest.load();
            if (again == candidate)
                return candidate;

            candidate = again;
        }
    }

    std::atomic<Value*> latest;
    mutable std::atomic<const Value*> hazard { nullptr };
    std::vector<std::unique_ptr<Value>> retired;

    static_assert (std::atomic<Value*>::is_always_lock_free);
};
} // namespace KRUtilities
