#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

#include "handover/KeepingQueue.h"
#include "handover/KeptMidi.h"
#include "plugincore/processor/HeldNotes.h"

namespace KRPluginCore
{
/** Joins the on-screen keyboard's `juce::MidiKeyboardState` to the audio
    block without the state's lock on the audio thread.

    The framework's own merge (`processNextMidiBuffer`) takes the keyboard
    state's lock on the audio thread. Here the two directions are split:

      - on-screen keys -> audio: the bridge listens to the keyboard state; a
        key pressed or released on the message thread is queued, and the next
        block adds it to its MIDI at sample 0 (`mergeOnScreenNotes`). A key
        pressed or released while the queue is full is kept aside
        (handover::KeptMidi) and reaches the block after the queued keys: a
        release is never lost, nor a key still held;
      - sounding notes -> display: after each block's MIDI is dispatched, the
        audio thread publishes the notes the engine now holds
        (`showHeldNotes`), and the message thread brings the keys in line
        with them (`applyShownNotes`). The keys follow what sounds, however
        many events a block carried and whatever their channels: a note-off
        on any channel, an all-notes-off or all-sound-off on any channel and
        a release of the held keys all put the key up, as they do the note.
        Those applications call the state's listeners too; the bridge
        ignores them, so shown notes are never sent back to the audio thread
        as if played on screen.

    Threads: the listener callbacks and `applyShownNotes` run on the message
    thread; `mergeOnScreenNotes` and `showHeldNotes` on the audio thread and
    never lock, allocate or wait; `prepare` while no block runs. The keyboard
    state must outlive the bridge.
*/
class KeyboardStateBridge final : private juce::MidiKeyboardState::Listener
{
public:
    /** On-screen key events that may wait for the next block. */
    static constexpr std::size_t onScreenQueueCapacity = 512;

    /** Bytes reserved for a block's MIDI with the on-screen notes merged in:
        room for about 18000 three-byte events (9 bytes each, see midibuffer),
        enough for a full device queue with all it keeps aside, and the
        on-screen queue with all it keeps aside. */
    static constexpr int mergeCapacityBytes = 163840;

    explicit KeyboardStateBridge (juce::MidiKeyboardState& keyboardState);
    ~KeyboardStateBridge() override;

    /** While no block runs (prepareToPlay, releaseResources), after the
        engine let go of every note: puts every key of the keyboard state up,
        telling its listeners (the drawn keys), and resets the state; reserves
        the merge buffer, drops on-screen notes still queued for the audio
        thread, and shows no note held until the next block says otherwise. */
    void prepare();

    //==========================================================================
    // Audio thread.

    /** Returns the buffer that holds the block's MIDI: `blockMidi` itself when
        no on-screen note is waiting, otherwise the bridge's reserved buffer
        with a copy of `blockMidi`'s events followed by the on-screen notes
        queued since the last block, all at sample 0 (after events already
        there), and then any releases kept aside. The host's buffer is not
        added to because its spare room cannot be known, and growing it would
        allocate. Nothing is dropped: when the host's events leave no room,
        the on-screen notes wait for a later block. The returned buffer is
        valid until the next call. */
    juce::MidiBuffer& mergeOnScreenNotes (juce::MidiBuffer& blockMidi) noexcept;

    /** Publishes `held` (the dispatcher's held notes after this block) for
        the keys to show. */
    void showHeldNotes (const HeldNotes& held) noexcept;

    //==========================================================================
    // Message thread.

    /** Brings the keyboard state in line with the notes last published: a
        note released since the previous call (even if held again, or held
        and released between the two calls) puts its key up on every
        channel; a note held now lights its key on the channel of its note-on
        unless the key is lit already. Keys whose note has not changed since
        the previous call are left as they are, so a key pressed on screen
        whose note has not reached a block yet stays down. Called by the
        processor's message-thread poll. */
    void applyShownNotes();

    /** Whether the key of `note` is down on screen: pressed there and not let
        go, nor put up since because its note ended. Message thread. */
    bool isHeldOnScreen (int note) const noexcept;

private:
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    /** Message thread: queues an on-screen key for the audio thread. */
    void sendToAudio (const juce::MidiMessage& message) noexcept;

    /** Adds the event to `mergeBuffer` unless the buffer would have to grow. */
    bool addToMergeBuffer (const juce::uint8* data, int numBytes, int samplePosition) noexcept;

    juce::MidiKeyboardState& state;
    handover::KeepingQueue<handover::ShortMidiMessage, onScreenQueueCapacity, handover::KeptMidi> toAudio;

    juce::MidiBuffer mergeBuffer;
    int mergeBytesUsed = 0; ///< audio thread: an upper bound of mergeBuffer's bytes

    /** Per note, written by the audio thread and read by the message
        thread: in the low byte 0 when the note is not held, else the MIDI
        channel (1..16) of its note-on; in the high byte how many times it was
        released (modulo 256), so that no release between two polls is
        missed. */
    std::array<std::atomic<std::uint16_t>, HeldNotes::numNotes> shownNotes {};
    std::array<std::uint16_t, HeldNotes::numNotes> published {}; ///< audio thread: what shownNotes holds
    std::array<std::uint16_t, HeldNotes::numNotes> applied {};   ///< message thread: what was last applied

    /** The keys down on screen, a bit per note. Written by the listener
        callbacks and cleared by `prepare` (with the keyboard state's reset),
        which may run on a device's thread. */
    std::array<std::atomic<std::uint64_t>, 2> onScreenKeys {};

    /** Message thread only: set while shown notes are applied, so the
        listener callbacks they cause are not taken for on-screen presses. */
    bool applyingShownNotes = false;

    JUCE_DECLARE_NON_COPYABLE (KeyboardStateBridge)
};
} // namespace KRPluginCore
