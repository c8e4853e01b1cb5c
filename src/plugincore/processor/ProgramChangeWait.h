#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <utility>

#include "plugincore/processor/HeldNotes.h"

namespace KRPluginCore
{
/** The notes that follow a MIDI program change, kept back on the audio thread
    until the message thread has loaded the preset the change selects.

    A sequencer sets its sound on the same tick as its first note. The preset
    is read on the message thread, some milliseconds later; a note started at
    once would sound with the old preset and then be cut by the load. So the
    note-ons after a program change wait here, their keys shown held
    already, and start when the load is reported, after what the program
    change does at its place among the notes: the notes held before it are
    released and the engine starts afresh (only when the load replaced the
    sound; a preset that could not be read leaves it, and the notes held
    before ring on). A wait ends after `maxWaitSeconds` at the latest, so a
    stalled message thread delays notes but never swallows them; a load
    reported after that changes the sound of what plays and cuts nothing.

    One note per key waits, as the engine's note queue keeps one event per
    key and block, so nothing can fill up. A note-off for a waiting note
    marks how long it was held: once started, it is released that long
    after (a late release), so a short note keeps its length; one released
    within the block it came in lets go at the block after its start. A second
    note-on for a key takes the place of the first, now the latest note. The
    notes start in the order of their latest note-ons. A note-off reaches
    the engine at once as well: it may release a note held from before.

    A program change while notes wait extends the wait to it; the notes
    before it (those held before the wait, those that waited since) are
    released at its place if its load, or a later one, replaced the sound.

    A replaced sound ends without a click, and in its own sound: once the
    message thread has read the preset, the notes it ends fade out (`isFadingOut`,
    a few milliseconds) before the message thread loads it, and the wait
    goes on until the dispatcher reports the fade over (`endFadeOut`) and the
    load done. The notes that wait then start with the engine reset
    (`takeResetDue`), after the old sound.

    Audio thread only: part of the MIDI dispatcher's state. It makes no engine
    call itself; the dispatcher does, from what it reports. Nothing here
    locks, allocates or waits.
*/
class ProgramChangeWait
{
public:
    /** A program change's number, as the mailbox gives them out. */
    using Ticket = std::uint32_t;

    /** How long notes wait for a load at most: several times what a load
        takes with the editor open, short enough not to lose the beat. */
    static constexpr double maxWaitSeconds = 0.1;

    bool isWaiting() const noexcept { return waiting; }

    /** Waiting while the notes a replaced sound ended fade out. */
    bool isFadingOut() const noexcept { return fadingOut; }

    /** The fade is over: the notes may start once the wait is over. Returns
        the program change whose load waits for it. */
    Ticket endFadeOut() noexcept
    {
        fadingOut = false;
        return fadeTicket;
    }

    /** Whether the engine is due a reset before the waiting notes start (a
        sound was faded out in this wait); it is not any more. */
    bool takeResetDue() noexcept { return std::exchange (resetDue, false); }

    /** Start of every block, waiting or not, with the block's length: the
        clock moves on by the previous block, and `release (note)` is called
        for each late release that is due. */
    template <typename Release>
    void startBlock (int blockSamples, Release&& release) noexcept
    {
        const auto passed = static_cast<double> (previousBlock);
        previousBlock = blockSamples;
        clock += passed;

        for (int note = 0; note < HeldNotes::numNotes; ++note)
        {
            auto& due = releaseIn[static_cast<size_t> (note)];
            if (due > 0.0 && (due -= passed) <= 0.0)
            {
                due = 0.0;
                release (note);
            }
        }
    }

    /** A program change `ticket`; `held` are the notes held before it. */
    void begin (Ticket ticket, const HeldNotes& held) noexcept;

    /** While waiting: note-on `note` (0..127) waits. */
    void holdNoteOn (int note, int channel, int velocity) noexcept;

    /** While waiting: a note-off (see the class). */
    void noteOff (int note) noexcept;

    /** Whether a late release of `note` was due later; it is not any more.
        The dispatcher calls this before it hands the engine an event of that
        key itself. */
    bool takeLateRelease (int note) noexcept;

    /** Every held note was released: no note waits, none counts as held
        before, and the late releases are handed to `release (note)` now. The
        wait itself goes on. */
    template <typename Release>
    void releaseEveryNote (Release&& release) noexcept
    {
        for (int note = 0; note < HeldNotes::numNotes; ++note)
        {
            notes[static_cast<size_t> (note)].waiting = false;
            if (takeLateRelease (note))
                release (note);
        }
        heldBefore.reset();
    }

    /** Start of a block, after `startBlock`: whether the wait is over,
        because the load of the latest program change is reported (`loaded`:
        the ticket of the latest load reported) or because it has waited
        long enough at `sampleRate`. */
    bool isOver (Ticket loaded, double sampleRate) const noexcept;

    /** Whether program change `replacing` (the latest whose load replaced
        the sound, or whose preset is read and waits to replace it) came in
        this wait, and the notes before it are not released yet. */
    bool soundWasReplaced (Ticket replacing) const noexcept { return waiting && ! isEarlier (replacing, firstTicket); }

    /** With the sound replaced at program change `replacing`, or about to be:
        calls `release (note, sounding, pressedAgain)` for each note held
        before that change. `sounding`: it was held before the wait, so the
        engine plays it; `pressedAgain`: its key went down again after the
        change, and that note waits to start. The notes that waited from
        before the change are dropped, and the late releases forgotten: the
        engine starts afresh. The wait goes on while they fade out
        (`isFadingOut`); only a later load counts as replacing the sound. */
    template <typename Release>
    void releaseNotesBefore (Ticket replacing, Release&& release) noexcept
    {
        for (int note = 0; note < HeldNotes::numNotes; ++note)
        {
            auto& w = notes[static_cast<size_t> (note)];
            const bool waitedFromBefore = w.waiting && isEarlier (w.after, replacing);
            const bool sounding = heldBefore.test (static_cast<size_t> (note));
            if (waitedFromBefore)
                w.waiting = false;

            if (sounding || waitedFromBefore)
                release (note, sounding, w.waiting && ! w.released);
        }

        heldBefore.reset();
        releaseIn.fill (0.0);
        fadingOut = true;
        resetDue = true;
        fadeTicket = replacing;
        firstTicket = replacing + 1;
    }

    /** Once over: calls `start (note, channel, velocity)` for each waiting
        note, in the order of their latest note-ons, and ends the wait.
        `offset`: the samples of the block gone before the notes start, so
        that a late release keeps the note's length. */
    template <typename Start>
    void startWaitingNotes (int offset, Start&& start) noexcept
    {
        std::array<std::uint8_t, HeldNotes::numNotes> order {};
        const auto count = orderOfWaitingNotes (order);

        for (int i = 0; i < count; ++i)
        {
            const auto note = order[static_cast<size_t> (i)];
            auto& w = notes[note];
            start (static_cast<int> (note), static_cast<int> (w.channel), static_cast<int> (w.velocity));
            if (w.released)
                releaseIn[note] = w.heldFor + static_cast<double> (offset);
            w = {};
        }

        waiting = false;
        heldBefore.reset();
    }

    /** No block runs: no wait, nothing waiting, no late release. */
    void clear() noexcept;

private:
    struct WaitingNote
    {
        bool waiting = false;
        bool released = false; ///< its note-off came too: it plays for heldFor samples
        std::uint8_t channel = 1, velocity = 0;
        Ticket after = 0;          ///< the latest program change before its note-on
        std::uint32_t pressed = 0; ///< the order of its latest note-on in the wait
        double pressedAt = 0.0, heldFor = 0.0;
    };

    /** Tickets count up and may wrap: `a` came before `b`. */
    static bool isEarlier (Ticket a, Ticket b) noexcept { return static_cast<std::int32_t> (a - b) < 0; }

    int orderOfWaitingNotes (std::array<std::uint8_t, HeldNotes::numNotes>& order) const noexcept;

    bool waiting = false, fadingOut = false, resetDue = false;
    Ticket firstTicket = 0, latestTicket = 0, fadeTicket = 0;
    double clock = 0.0, waitStart = 0.0; ///< samples, at the start of the current block
    int previousBlock = 0;
    std::uint32_t noteOns = 0;
    std::bitset<HeldNotes::numNotes> heldBefore;
    std::array<WaitingNote, HeldNotes::numNotes> notes {};
    std::array<double, HeldNotes::numNotes> releaseIn {}; ///< samples until a late release; 0 for none
};
} // namespace KRPluginCore
