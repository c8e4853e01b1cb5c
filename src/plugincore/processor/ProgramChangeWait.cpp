/*
 * Keeps the program-change wait's bookkeeping on the audio thread's sample clock, which
 * `startBlock` advances. `begin` opens or extends a wait, the note methods record presses and
 * releases per key, `isOver` decides when the wait ends, and `orderOfWaitingNotes` gives the start
 * order by note-on count.
 */
#include "plugincore/processor/ProgramChangeWait.h"

#include <algorithm>

namespace KRPluginCore
{
namespace
{
// Every per-note method ignores keys outside 0 to numNotes - 1.
bool isNote (int note) noexcept { return note >= 0 && note < HeldNotes::numNotes; }
}

void ProgramChangeWait::begin (Ticket ticket, const HeldNotes& held) noexcept
{
    // Only the first program change of a wait records the held notes and the start time; later
    // ones only move `latestTicket`, which extends the wait.
    if (! waiting)
    {
        waiting = true;
        firstTicket = ticket;
        waitStart = clock;
        noteOns = 0;

        heldBefore.reset();
        held.forEach ([this] (int note) { heldBefore.set (static_cast<size_t> (note)); });
    }

    latestTicket = ticket;
}

void ProgramChangeWait::holdNoteOn (int note, int channel, int velocity) noexcept
{
    if (! isNote (note))
        return;

    auto& w = notes[static_cast<size_t> (note)];
    w.waiting = true;
    w.released = false;
    w.channel = static_cast<std::uint8_t> (channel);
    w.velocity = static_cast<std::uint8_t> (velocity);
    w.after = latestTicket;
    // A second press of a key overwrites its slot with a higher count, which moves it to the back
    // of the start order.
    w.pressed = noteOns++;
    w.pressedAt = clock;
}

void ProgramChangeWait::noteOff (int note) noexcept
{
    if (! isNote (note))
        return;

    // A released key stops counting as held before, so `releaseNotesBefore` does not release it
    // again.
    heldBefore.reset (static_cast<size_t> (note));

    auto& w = notes[static_cast<size_t> (note)];
    if (! w.waiting || w.released)
        return;

    // Pressed and released within one block, it still sounds: it lets go at
    // the first block after its start.
    w.heldFor = std::max (clock - w.pressedAt, 1.0);
    w.released = true;
}

bool ProgramChangeWait::takeLateRelease (int note) noexcept
{
    // Only a pending countdown above zero counts as a late release.
    if (! isNote (note) || ! (releaseIn[static_cast<size_t> (note)] > 0.0))
        return false;

    releaseIn[static_cast<size_t> (note)] = 0.0;
    return true;
}

bool ProgramChangeWait::isOver (Ticket loaded, double sampleRate) const noexcept
{
    // At 48000 Hz the wait gives up after 4800 samples, checked only at block starts.
    return waiting && (! isEarlier (loaded, latestTicket) || clock - waitStart >= maxWaitSeconds * sampleRate);
}

int ProgramChangeWait::orderOfWaitingNotes (std::array<std::uint8_t, HeldNotes::numNotes>& order) const noexcept
{
    int count = 0;
    for (int note = 0; note < HeldNotes::numNotes; ++note)
        if (notes[static_cast<size_t> (note)].waiting)
            order[static_cast<size_t> (count++)] = static_cast<std::uint8_t> (note);

    // Ascending note-on count puts the earliest pressed note first.
    std::sort (order.begin(), order.begin() + count,
               [this] (std::uint8_t a, std::uint8_t b) { return notes[a].pressed < notes[b].pressed; });
    return count;
}

void ProgramChangeWait::clear() noexcept
{
    waiting = false;
    fadingOut = false;
    resetDue = false;
    heldBefore.reset();
    notes.fill ({});
    releaseIn.fill (0.0);
}
} // namespace KRPluginCore
