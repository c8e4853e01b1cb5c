#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** What a full MIDI queue between two threads keeps instead of dropping: the
    releases.

    Such a queue has a fixed size, and the thread that fills it must never
    wait. When a message finds the queue full, what it releases is kept here:
    a note-off (or a note-on of velocity 0) as its channel and key, an
    all-notes-off or all-sound-off controller as its channel. From then on the
    producer keeps every message here the same way, until the consumer has
    taken what was kept, so nothing sent later can overtake it. Any other
    message that finds the queue full (a note-on, another controller, a
    wheel) cannot be kept and is lost: a note that never sounds, never one
    that never stops.

    The producer, one thread at a time:

        if (! kept.isHolding() && queue.push (message))
            return;
        if (! kept.keep (bytes, size))
            ++lost;

    The consumer:

        const auto holding = kept.isHolding();   // before it looks at the queue
        ... takes every message the queue holds now ...
        if (holding)
            kept.takeAll (emit);                  // the releases, after them

    Nothing here locks, allocates or waits.
*/
class KeptReleases
{
public:
    static constexpr int numChannels = 16;

    /** The most messages `takeAll` can hand out at once: a note-off for every
        key of every channel, and both controllers on every channel. */
    static constexpr int maxMessages = numChannels * 128 + 2 * numChannels;

    //==========================================================================
    // Producer.

    /** True from the first message kept until the consumer has taken it:
        while it is, every message must come here rather than go to the queue. */
    bool isHolding() const noexcept { return keptSinceTaken.load (std::memory_order_acquire) != 0; }

    /** Keeps what the raw message releases; false (nothing kept) for a
        message that releases nothing. */
    bool keep (const juce::uint8* data, int numBytes) noexcept
    {
        if (data == nullptr || numBytes < 3)
            return false;

        const auto status = data[0] & 0xF0;
        const auto channel = data[0] & 0x0F;
        const auto first = data[1] & 0x7F, second = data[2] & 0x7F;

        if (status == noteOffStatus || (status == noteOnStatus && second == 0))
            keys[wordOf (channel, first)].fetch_or (bitOf (first), std::memory_order_relaxed);
        else if (status == controllerStatus && first == allNotesOffController)
            allNotesOff.fetch_or (1u << channel, std::memory_order_relaxed);
        else if (status == controllerStatus && first == allSoundOffController)
            allSoundOff.fetch_or (1u << channel, std::memory_order_relaxed);
        else
            return false;

        keptSinceTaken.fetch_add (1, std::memory_order_release);
        return true;
    }

    //==========================================================================
    // Consumer.

    /** Hands every kept release to `emit (const juce::uint8* data, int
        numBytes)` as a three-byte message: the note-offs by channel and key,
        then the all-notes-off controllers, then the all-sound-off ones. Call
        it only once everything the queue held when `isHolding` was read has
        been taken. What the producer keeps during the call may be handed out
        now or by the next call; until then it keeps holding. */
    template <typename Emit>
    void takeAll (Emit&& emit) noexcept
    {
        // The producer queues nothing while it holds, so whatever it keeps
        // meanwhile may be handed out in any order with the rest. Holding
        // ends only if nothing was kept during the pass: cleared before it,
        // the producer could queue a note and then keep its release, which
        // the pass would hand out ahead of the note.
        auto kept = keptSinceTaken.load (std::memory_order_acquire);
        takePass (emit);
        keptSinceTaken.compare_exchange_strong (kept, 0, std::memory_order_acq_rel, std::memory_order_relaxed);
    }

private:
    template <typename Emit>
    void takePass (Emit& emit) noexcept
    {
        for (int word = 0; word < static_cast<int> (keys.size()); ++word)
        {
            const auto channel = static_cast<juce::uint8> (word / wordsPerChannel);
            for (auto bits = keys[(size_t) word].exchange (0, std::memory_order_acq_rel); bits != 0; bits &= bits - 1)
            {
                const auto key = (word % wordsPerChannel) * 64 + std::countr_zero (bits);
                const juce::uint8 message[] { static_cast<juce::uint8> (noteOffStatus | channel), static_cast<juce::uint8> (key), 0 };
                emit (message, 3);
            }
        }

        const auto emitController = [&emit] (std::uint32_t channels, juce::uint8 controller) {
            for (; channels != 0; channels &= channels - 1)
            {
                const auto channel = static_cast<juce::uint8> (std::countr_zero (channels));
                const juce::uint8 message[] { static_cast<juce::uint8> (controllerStatus | channel), controller, 0 };
                emit (message, 3);
            }
        };

        emitController (allNotesOff.exchange (0, std::memory_order_acq_rel), allNotesOffController);
        emitController (allSoundOff.exchange (0, std::memory_order_acq_rel), allSoundOffController);
    }

    static constexpr int wordsPerChannel = 2;
    static constexpr int noteOffStatus = 0x80, noteOnStatus = 0x90, controllerStatus = 0xB0;
    static constexpr juce::uint8 allSoundOffController = 120, allNotesOffController = 123;

    static size_t wordOf (int channel, int key) noexcept { return static_cast<size_t> (channel * wordsPerChannel + key / 64); }
    static std::uint64_t bitOf (int key) noexcept { return std::uint64_t { 1 } << (key % 64); }

    std::array<std::atomic<std::uint64_t>, numChannels * wordsPerChannel> keys {};
    std::atomic<std::uint32_t> allNotesOff { 0 }, allSoundOff { 0 };
    std::atomic<std::uint32_t> keptSinceTaken { 0 }; ///< messages kept since the consumer last took them all
};
} // namespace KRPluginCore
