#pragma once

#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>

#include "plugincore/processor/NoteEventFifo.h"

namespace KRPluginCore
{
/** Joins the on-screen keyboard's `juce::MidiKeyboardState` to the audio
    block without the state's lock on the audio thread.

    The framework's own merge (`processNextMidiBuffer`) takes the keyboard
    state's lock on the audio thread. Here the two directions are split into
    two lock-free queues of plain note records:

      - on-screen keys -> audio: the bridge listens to the keyboard state; a
        key pressed or released on the message thread is queued, and the next
        block adds it to its MIDI at sample 0 (`mergeOnScreenNotes`);
      - device notes -> display: the block's incoming note-ons, note-offs and
        all-notes-off controllers are queued (`recordDeviceNotes`), and the
        message thread applies them to the keyboard state
        (`applyDeviceNotes`), so the keys show what the player plays on a MIDI
        keyboard. Those applications call the state's listeners too; the
        bridge ignores them, so device notes are never sent back to the audio
        thread as if played on screen.

    Threads: the listener callbacks and `applyDeviceNotes` run on the message
    thread; `recordDeviceNotes` and `mergeOnScreenNotes` on the audio thread
    and never lock, allocate or wait; `prepare` while no block runs. The
    keyboard state must outlive the bridge.
*/
class KeyboardStateBridge final : private juce::MidiKeyboardState::Listener
{
public:
    /** Bytes reserved for a block's MIDI with the on-screen notes merged in:
        room for about 1800 three-byte events (9 bytes each in a MidiBuffer). */
    static constexpr int mergeCapacityBytes = 16384;

    explicit KeyboardStateBridge (juce::MidiKeyboardState& keyboardState);
    ~KeyboardStateBridge() override;

    /** While no block runs (prepareToPlay, releaseResources): reserves the
        merge buffer and drops on-screen notes still queued for the audio
        thread, as a reset of the keyboard state drops its queued events. */
    void prepare();

    //==========================================================================
    // Audio thread.

    /** Queues the note-ons, note-offs and all-notes-off controllers of
        `incoming` (the MIDI from devices or the host) for the display. Call it
        before the on-screen notes are merged, so they are not shown twice. A
        full queue drops the event. */
    void recordDeviceNotes (const juce::MidiBuffer& incoming) noexcept;

    /** Returns the buffer that holds the block's MIDI: `blockMidi` itself when
        no on-screen note is queued, otherwise the bridge's reserved buffer with
        a copy of `blockMidi`'s events followed by the on-screen notes queued
        since the last block, all at sample 0 (after events already there).
        The host's buffer is not added to because its spare room cannot be
        known, and growing it would allocate. An event that does not fit the
        reserved room is dropped and counted (`droppedMergeEvents`); nothing
        allocates. The returned buffer is valid until the next call. */
    juce::MidiBuffer& mergeOnScreenNotes (juce::MidiBuffer& blockMidi) noexcept;

    //==========================================================================
    // Message thread.

    /** Applies every queued device note to the keyboard state, oldest first,
        through `processNextMidiEvent` (display and listeners only). Called by
        the processor's 10 ms message-thread poll. */
    void applyDeviceNotes();

    //==========================================================================
    // Any thread.

    int droppedOnScreenEvents() const noexcept { return toAudio.droppedCount(); }
    int droppedMergeEvents() const noexcept { return droppedMerges.load (std::memory_order_relaxed); }

private:
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    /** Adds the event to `mergeBuffer` unless the buffer would have to grow. */
    bool addToMergeBuffer (const juce::uint8* data, int numBytes, int samplePosition) noexcept;

    juce::MidiKeyboardState& state;
    NoteEventFifo toAudio, toDisplay;
    juce::MidiBuffer mergeBuffer;
    int mergeBytesUsed = 0; ///< audio thread: an upper bound of mergeBuffer's bytes
    std::atomic<int> droppedMerges { 0 };

    /** Message thread only: set while device notes are applied, so the
        listener callbacks they cause are not taken for on-screen presses. */
    bool applyingDeviceNotes = false;

    JUCE_DECLARE_NON_COPYABLE (KeyboardStateBridge)
};
} // namespace KRPluginCore
