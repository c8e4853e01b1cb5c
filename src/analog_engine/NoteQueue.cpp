#include "analog_engine/NoteQueue.h"

int NoteQueue::slotFor (int note, std::int8_t& retrigger) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto& old = events[static_cast<std::size_t> (i)];
        if (old.note == note)
        {
            // The key was let go earlier in this block (or already had to be):
            // its voices must be released before the note can start again.
            retrigger = (old.retrigger != 0 || old.gate == 0) ? 1 : 0;
            return i;
        }
    }

    retrigger = 0;
    return count++;
}

void NoteQueue::noteOn (int note, int velocity) noexcept
{
    if (! isValidNote (note))
        return;

    std::int8_t retrigger = 0;
    const int slot = slotFor (note, retrigger);
    events[static_cast<std::size_t> (slot)] = { static_cast<std::int8_t> (note), 1,
                                                static_cast<std::int8_t> (velocity), retrigger };

    auto& key = keyStates[static_cast<std::size_t> (note)];
    if (key.gate == 0)
        ++heldKeyCount;

    key = { 1, static_cast<std::int8_t> (velocity) };
}

void NoteQueue::noteOff (int note) noexcept
{
    if (! isValidNote (note))
        return;

    auto& key = keyStates[static_cast<std::size_t> (note)];
    if (key.gate == 0)
        return;

    std::int8_t retrigger = 0;
    const int slot = slotFor (note, retrigger);
    events[static_cast<std::size_t> (slot)] = { static_cast<std::int8_t> (note), 0, 0, retrigger };

    --heldKeyCount;
    key = { 0, 0 };
}

void NoteQueue::clear() noexcept
{
    count = 0;
    keyStates.fill ({});
    heldKeyCount = 0;
}
