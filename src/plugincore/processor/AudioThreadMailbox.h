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
      - "the program change with this number is loaded", and whether its load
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
    };

    //==========================================================================
    // Audio thread.

    /** Hands a program change over; returns its ticket, by which the message
        thread reports it loaded. */
    std::uint32_t postProgramChange (int program) noexcept;

    /** The ticket of the latest program change whose load the message thread
        reported done (loaded or not), and of the latest one whose load
        replaced the sound; 0 before any. */
    std::uint32_t latestProgramChangeLoaded() const noexcept { return loadedTicket.load (std::memory_order_acquire); }
    std::uint32_t latestProgramChangeThatReplacedTheSound() const noexcept { return replacingTicket.load (std::memory_order_acquire); }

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

    /** The load that program change `ticket` asked for is done;
        `soundReplaced`: it read a preset into the engine. */
    void reportProgramChangeLoaded (std::uint32_t ticket, bool soundReplaced) noexcept;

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
    std::atomic<std::uint32_t> loadedTicket { 0 }, replacingTicket { 0 };
    std::atomic<bool> midiActivity { false }, pitchBendMoved { false }, modWheelMoved { false };
    std::atomic<bool> releaseHeldNotes { false }, resetEngine { false };

    juce::AbstractFifo valueFifo { fifoSize };
    std::array<ParameterValue, fifoSize> values {};
};
} // namespace KRPluginCore
