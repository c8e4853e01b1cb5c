/*
 * Keeps two event lists, one for the coming block and one waiting for the block after it, plus a
 * gate state per key and a held-key count. noteOn and noteOff put each event into one list and
 * update key states at once through press and release. clearEvents promotes the waiting list to
 * current and applies its key changes there. Once a key has an event waiting, its later events
 * wait as well, so they keep their order.
 */
#include "analog_engine/NoteQueue.h"

#include <algorithm>

void NoteQueue::Events::put (int note, int gate, int velocity) noexcept
{
    // count stays at most 128, because a key is appended only once and callers pass notes 0..127.
    for (int i = 0; i < count; ++i)
    {
        auto& old = events[static_cast<std::size_t> (i)];
        if (old.note == note)
        {
            // The key was let go earlier in this block (or already had to be):
            // its voices must be released before the note can start again.
            const auto retrigger = static_cast<std::int8_t> (old.retrigger != 0 || old.gate == 0 ? 1 : 0);
            old = { static_cast<std::int8_t> (note), static_cast<std::int8_t> (gate), static_cast<std::int8_t> (velocity), retrigger };
            return;
        }
    }

    events[static_cast<std::size_t> (count++)] = { static_cast<std::int8_t> (note), static_cast<std::int8_t> (gate),
                                                   static_cast<std::int8_t> (velocity), 0 };
}

const NoteQueue::NoteEvent* NoteQueue::Events::find (int note) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (events[static_cast<std::size_t> (i)].note == note)
            return &events[static_cast<std::size_t> (i)];

    return nullptr;
}

void NoteQueue::noteOn (int note, int velocity) noexcept
{
    if (! isValidNote (note))
        return;

    // After a release that waits, so in its order.
    if (waiting.find (note) != nullptr)
    {
        waiting.put (note, 1, velocity);
        return;
    }

    current.put (note, 1, velocity);
    press (note, velocity);
}

void NoteQueue::noteOff (int note) noexcept
{
    if (! isValidNote (note))
        return;

    if (const auto* later = waiting.find (note))
    {
        // A waiting note-on becomes a note-off, and a second note-off for a key whose note-off
        // already waits is dropped.
        if (later->gate != 0)
            waiting.put (note, 0, 0);
        return;
    }

    if (keyStates[static_cast<std::size_t> (note)].gate == 0)
        return;

    // A note that starts in this block is let go in the next one, so that
    // it sounds however short it was played.
    if (const auto* now = current.find (note); now != nullptr && now->gate != 0)
    {
        // release is not called, so the key counts as held until this waiting note-off is applied.
        waiting.put (note, 0, 0);
        return;
    }

    current.put (note, 0, 0);
    release (note);
}

void NoteQueue::releaseAllNow() noexcept
{
    // Waiting note-ons are dropped. Waiting note-offs are replaced by the releases below, because
    // their keys are still marked held.
    waiting.count = 0;

    for (int note = 0; note < numKeys; ++note)
    {
        if (keyStates[static_cast<std::size_t> (note)].gate != 0)
        {
            current.put (note, 0, 0);
            release (note);
        }
    }
}

void NoteQueue::takeWaitingEvents() noexcept
{
    current.count = waiting.count;
    // Events are applied in the order their keys were first touched, and each one updates the key
    // states as it would have on arrival.
    std::copy_n (waiting.events.begin(), waiting.count, current.events.begin());
    waiting.count = 0;

    for (int i = 0; i < current.count; ++i)
    {
        const auto& event = current.events[static_cast<std::size_t> (i)];
        if (event.gate != 0)
            press (event.note, event.velocity);
        else
            release (event.note);
    }
}

void NoteQueue::clear() noexcept
{
    current.count = 0;
    waiting.count = 0;
    // heldKeyCount is reset together with the key states, so it keeps matching the number of keys
    // whose gate is 1.
    keyStates.fill ({});
    heldKeyCount = 0;
}

void NoteQueue::press (int note, int velocity) noexcept
{
    auto& key = keyStates[static_cast<std::size_t> (note)];
    // Only an up-to-down change is counted, so pressing an already held key again does not count
    // it twice.
    if (key.gate == 0)
        ++heldKeyCount;

    key = { 1, static_cast<std::int8_t> (velocity) };
}

void NoteQueue::release (int note) noexcept
{
    auto& key = keyStates[static_cast<std::size_t> (note)];
    // Likewise, only a held key lowers the count, so releasing a key that is already up leaves it
    // unchanged.
    if (key.gate != 0)
        --heldKeyCount;

    key = {};
}
