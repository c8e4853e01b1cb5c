#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** Everything the audio block hands to the message thread, and the two requests
    the message thread hands back, without a lock, an allocation or a wait on
    the audio thread.

    Audio thread -> message thread (posted during a block, taken by the
    processor's message-thread poll):
      - a program change, numbered (only the latest one of a burst is kept:
        a player flicking through programs wants to land on the last);
      - the MIDI-activity signal, one flag per block that carried MIDI;
      - "the pitch bend / the mod wheel moved", so the parameter's listeners
        (the parameter state tree, the editor) are told on the message thread;
      - controller-mapped parameter values, in order, through a fixed FIFO.

    Message thread -> audio thread (applied at the start of the next block):
      - release every held key;
      - reset the engine;
      - "the preset of the program change with this number is read and waits
        for the sound to fade out": the audio thread fades the notes it ends
        out in the old sound, then answers "faded out" (audio -> message),
        and only then does the message thread load it;
      - "the program change with this number is loaded", and which load
        replaced the sound: the notes after it wait for that (see
        `ProgramChangeWait`).

    Each `post`/`request` side belongs to one thread and each `take` side to the
    other; every operation is wait-free except the FIFO, which is lock-free.
*/
class AudioThreadMailbox
{
public:
    /** A program change as the message thread takes it. */
    struct ProgramChange
    {
        int program = 0;
        /** Its number: counts up from 1 with every program change posted. */
        std::uint32_t ticket = 0;
        /** Nothing sounded at the change (no note held, no voice, no note
            about to start): its load may replace the sound at once. */
        bool silent = false;
    };

    //==========================================================================
    // Audio thread.

    /** Hands a program change (0..127) over, `silent` when nothing sounds;
        returns its ticket, by which the message thread reports it loaded. */
    std::uint32_t postProgramChange (int program, bool silent) noexcept;

    /** The ticket of the latest program change whose load the message thread
        reported done (loaded or not), and of the latest one whose load
        replaced the sound; 0 before any. */
    std::uint32_t latestProgramChangeLoaded() const noexcept { return loadedTicket.load (std::memory_order_acquire); }
    std::uint32_t latestProgramChangeThatReplacedTheSound() const noexcept { return replacingTicket.load (std::memory_order_acquire); }

    /** The ticket of the latest program change whose preset is read and
        waits for the sound to fade out before it is loaded; 0 before any. */
    std::uint32_t latestProgramChangeReadyToLoad() const noexcept { return readyTicket.load (std::memory_order_acquire); }

    /** What the program changes up to `ticket` ended has faded out (or there
        was nothing to fade): their read preset may be loaded now. */
    void reportFadedOut (std::uint32_t ticket) noexcept { fadedTicket.store (ticket, std::memory_order_release); }

    /** A block begins: its start answers a preset read (see above). */
    void postBlockBegun() noexcept { blocksBegun.store (blocksBegun.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    void postMidiActivity() noexcept { midiActivity.store (true); }
    void postPitchBendMoved() noexcept { pitchBendMoved.store (true); }
    void postModWheelMoved() noexcept { modWheelMoved.store (true); }

    /** Queues the value a mapped controller gives parameter `index` (an index
        of the processor's parameter list), in parameter units. Returns false
        when the queue is full; the value is then dropped (the next controller
        message of the same knob carries a newer one). */
    bool postParameterValue (int index, float value) noexcept;

    bool takeHeldNotesRelease() noexcept { return releaseHeldNotes.exchange (false); }
    bool takeEngineReset() noexcept { return resetEngine.exchange (false); }

    //==========================================================================
    // Message thread.

    void requestHeldNotesRelease() noexcept { releaseHeldNotes.store (true); }
    void requestEngineReset() noexcept { resetEngine.store (true); }

    /** The latest program change since the last call, if any. */
    std::optional<ProgramChange> takeProgramChange() noexcept;

    /** The preset program change `ticket` selected is read; it is loaded
        once the audio thread reports the sound faded out. */
    void reportProgramChangeReadyToLoad (std::uint32_t ticket) noexcept { readyTicket.store (ticket, std::memory_order_release); }

    /** The ticket of the latest program change the audio thread reported
        faded out; 0 before any. (The audio thread may ask too.) */
    std::uint32_t latestFadedOut() const noexcept { return fadedTicket.load (std::memory_order_acquire); }

    /** The blocks begun so far (counting up, wrapping): whether audio blocks
        still run. */
    std::uint32_t blocksBegunSoFar() const noexcept { return blocksBegun.load (std::memory_order_relaxed); }

    /** The loads that program changes up to `ticket` asked for are done;
        `replacedBy`: the ticket of the one among them that read a preset
        into the engine, 0 for none. */
    void reportProgramChangeLoaded (std::uint32_t ticket, std::uint32_t replacedBy) noexcept;

    bool takeMidiActivity() noexcept { return midiActivity.exchange (false); }
    bool takePitchBendMoved() noexcept { return pitchBendMoved.exchange (false); }
    bool takeModWheelMoved() noexcept { return modWheelMoved.exchange (false); }

    /** Calls `apply (index, value)` for every queued parameter value, oldest first. */
    template <typename Handler>
    void takeParameterValues (Handler&& apply)
    {
        for (;;)
        {
            ParameterValue next;
            {
                const auto scope = valueFifo.read (1);
                if (scope.blockSize1 + scope.blockSize2 == 0)
                    return;

                next = values[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
            }
            apply (next.index, next.value);
        }
    }

private:
    struct ParameterValue
    {
        int index = 0;
        float value = 0.0f;
    };

    static constexpr int fifoSize = 1024;

    /** The ticket in the high half, the program in the low; 0 when none. */
    std::atomic<std::uint64_t> pendingProgramChange { 0 };
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
    std::uint32_t lastTicket = 0; ///< audio thread
    std::atomic<std::uint32_t> loadedTicket { 0 }, replacingTicket { 0 }, readyTicket { 0 }, fadedTicket { 0 }, blocksBegun { 0 };
    std::atomic<bool> midiActivity { false }, pitchBendMoved { false }, modWheelMoved { false };
    std::atomic<bool> releaseHeldNotes { false }, resetEngine { false };

    juce::AbstractFifo valueFifo { fifoSize };
    std::array<ParameterValue, fifoSize> values {};
};
} // namespace KRPluginCore
