#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "handover/KeepingQueue.h"
#include "handover/KeptMidi.h"
#include "standalone_plugin/MidiInputNotes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace standalone
{
/** Feeds one processor from an audio device and the enabled MIDI inputs,
    without ever blocking or allocating on the audio thread.

    - `audioDeviceAboutToStart` prepares the processor for the device's rate
      and buffer size and the best channel layout it accepts (the device's
      own, else the processor's inputs or as many inputs as outputs when the
      device has at most one input), and reserves every buffer the callback
      needs. `audioDeviceStopped` releases the processor.
    - The callback gives the processor the device input (the first input
      repeated when the device has only one, silence when it has none),
      clears the outputs the processor does not fill and hands it the MIDI
      that arrived since the previous block, each message placed as far
      before the block's end as it is old (clamped into the block). A block
      longer than the one announced, a missing or suspended processor all
      give silence.
    - MIDI inputs (any threads) push 1 to 3 byte messages into a fixed-size
      lock-free queue; system-exclusive data is dropped. When the queue is
      full, what decides the state a burst leaves is kept aside
      (handover::KeptMidi: the releases, the latest wheel and controller
      values, the last program change, the keys left down) and comes after
      the queued messages at the end of the next block: no burst leaves a
      note held that the device let go, and the keys, wheels, controllers and
      program end where the device left them. Any other message that finds
      the queue full (aftertouch, channel pressure, system messages) is
      dropped (counted, see `droppedMidiMessages`).
    - It follows the keys each input holds (MidiInputNotes), so that the
      notes of an input that stopped delivering can be let go
      (`releaseNotesOfInputs`): their note-offs join the queue like the
      input's own.
    - `setProcessor` (message thread) prepares the new processor before the
      audio thread sees it, and returns only once the audio thread has left
      the old one, which is then released; the audio thread never waits.

    Threads: `setProcessor` and the start/stop notifications on the message
    thread (the notifications never during a callback, as the device
    promises); the callback on the device thread; the MIDI entries on the
    MIDI input threads; `releaseNotesOfInputs` and `inputsHoldNotes` on the
    message thread.
*/
class RealtimeProcessorPlayer final : public juce::AudioIODeviceCallback,
                                      public juce::MidiInputCallback
{
public:
    /** How many device MIDI messages may wait for the next block. */
    static constexpr int midiQueueCapacity = 2048;

    RealtimeProcessorPlayer();
    ~RealtimeProcessorPlayer() override;

    /** Plays `processorToPlay` (may be null) from the next block on; the
        caller keeps ownership and may delete the previous processor once
        this returns. Message thread. */
    void setProcessor (juce::AudioProcessor* processorToPlay);

    /** Device MIDI messages lost to a full queue since construction (what
        it kept aside is not lost). */
    int droppedMidiMessages() const noexcept { return dropped.load (std::memory_order_relaxed); }

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    /** MIDI input threads: `message` from the input `source` (may be null:
        a message of no input, whose keys are not followed). */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** The same, for the input with the device manager's identifier `input`
        (empty: none). MIDI input threads. */
    void handleMidiFromInput (const juce::String& input, const juce::MidiMessage& message);

    /** True while some input holds a key down. Message thread. */
    bool inputsHoldNotes() const noexcept { return inputNotes.holdsAny(); }

    /** Lets go of the keys held on every input for which `isOpen (identifier)`
        is false, as if it had sent their note-offs now, except keys another
        input holds too (on any channel) and notes for which `heldOnScreen
        (note)` is true: the processor plays one note per key, so those
        sound on until their other holder lets go. Message thread. */
    void releaseNotesOfInputs (const std::function<bool (const juce::String& input)>& isOpen,
                               const std::function<bool (int note)>& heldOnScreen = {});

private:
    /** What one block needs of the processor being played; built and
        prepared on the message thread, only read by the audio thread. */
    struct Route
    {
        juce::AudioProcessor* processor = nullptr;
        int numIns = 0;
        int numOuts = 0;
        int blockSize = 0;
        double sampleRate = 0.0;
        std::vector<float*> channels;
        juce::AudioBuffer<float> spareChannels;
    };

    std::unique_ptr<Route> makePreparedRoute (juce::AudioProcessor* p);
    void install (std::unique_ptr<Route> next);
    void waitUntilTheAudioThreadLeavesTheOldRoute();
    void collectMidi (const Route* route, int numSamples);
    void fillChannels (Route& route, const float* const* ins, int numIns,
                       float* const* outs, int numOuts, int numSamples);
    void queue (const juce::uint8* data, int numBytes, double timeStampSeconds);

    // Message thread.
    std::mutex configuration;
    juce::AudioProcessor* processor = nullptr;
    std::unique_ptr<Route> ownedRoute;
    bool prepared = false;
    double deviceRate = 0.0;
    int deviceBlockSize = 0;
    int deviceIns = 0, deviceOuts = 0;

    // Shared with the audio thread. `callbacksEntered` is odd while a
    // callback is inside the route it loaded.
    std::atomic<Route*> liveRoute { nullptr };
    std::atomic<juce::uint64> callbacksEntered { 0 };

    // MIDI input threads send, the audio thread drains.
    handover::KeepingQueue<handover::ShortMidiMessage, (std::size_t) midiQueueCapacity, handover::KeptMidi> midiQueue;
    std::atomic<int> dropped { 0 };

    // MIDI input threads follow, the message thread lets go.
    MidiInputNotes inputNotes;

    // Audio thread only (and the start notification, outside callbacks).
    juce::MidiBuffer incomingMidi;

    JUCE_DECLARE_NON_COPYABLE (RealtimeProcessorPlayer)
};
}
