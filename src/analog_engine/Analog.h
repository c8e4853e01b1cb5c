#pragma once

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/AnalogVoice.h"
#include "analog_engine/EngineCommandQueue.h"
#include "analog_engine/EngineTiming.h"
#include "analog_engine/Env.h"
#include "analog_engine/KREngine.h"
#include "analog_engine/NoteQueue.h"
#include "analog_engine/Osc.h"
#include "analog_engine/ResamplerIIR.h"
#include "analog_engine/VoiceAllocator.h"

#include <array>
#include <atomic>
#include <vector>

/** The two-oscillator analog engine: the only KREngine of this product.

    Parameters: 165 entries addressed by engine index (AnalogParam), exchanged
    with the processor in normalised form. Writes come from the message thread
    (and from controller mapping on the audio thread) while the audio thread
    renders; see AnalogParameterTable for how that stays lock-free.

    Rendering: the engine runs at a fixed 44100 Hz in engine blocks of exactly
    32 samples, whatever the device rate and however many samples a call asks
    for. Each engine block applies the note events that arrived since the
    previous one, steps the two LFOs and the two shared filter envelopes once,
    renders and mixes the 32 voices that are not free, and converts the block
    to the device rate. Samples converted beyond what a call asked for are kept
    and handed out first by the next call. Engine-level settings (polyphony,
    unison, priority, LFO rates, shared envelopes, amplifier legato) are derived
    once per call; the master volume is applied last through a smoothed gain.

    Threads: noteOn, noteOff, allSoundOff and reset may be called from any
    thread while the audio thread renders. Called from the thread that runs
    process(), between two calls of it (the processor's MIDI dispatch), notes
    go straight into the note queue, which holds one event per key for the
    coming block and one for the block after, and so never overflows. From any other thread they, and every reset, only push a
    command into a lock-free queue that process() applies, in order, at the
    start of its next engine block (see EngineCommandQueue for what a full
    queue does). A thread becomes the render's own through process() or
    claimRenderThread().
    setSampleRate() must not run concurrently with process() (the processor
    calls it while playback is being prepared). process() takes no lock and
    allocates nothing.
*/
class Analog final : public KREngine
{
public:
    static constexpr int numVoices = VoiceAllocator::maxVoices;
    static constexpr int engineBlockSize = analog::timing::blockSize;
    static constexpr float engineRate = analog::timing::engineRate;

    Analog();

    //==========================================================================
    // Rendering.

    /** Prepares for the device rate (allocating the output buffers) and resets
        at once. A rate that is not a positive number is refused and leaves the
        engine as it was. Not concurrently with process(). */
    void setSampleRate (float deviceRate) override;

    /** Silences the engine: notes, voices, LFOs, envelopes, output buffers.
        Parameter values stay; every parameter is marked changed at once. Any
        thread: the rest happens at the start of the next engine block, after
        the notes sent before this call and before those sent after it.
        Repeated resets with nothing between them take one place in the
        command queue, so resetting once per audio block while nothing renders
        never crowds out the notes that follow. */
    void reset() override;

    /** Any thread: the key goes down (note 0..127, else ignored); the voices
        are assigned at the start of the next engine block. The channel is ignored. */
    void noteOn (char channel, char note, char velocity) override;

    /** Any thread: the key goes up; ignored when it is not held. */
    void noteOff (char channel, char note) override;
    using KREngine::noteOff;

    /** Any thread: every key goes up and every sounding voice fades out over
        about 3 ms (AnalogVoice::silence), after the notes sent before this
        call; notes sent after it play at once. */
    void allSoundOff() override;

    /** Audio thread, before a block's notes: the calling thread becomes the
        render's own, as process() makes it, and what other threads sent is
        applied. The notes it sends next go straight into the note queue,
        which cannot overflow, even before the first process() after
        setSampleRate (the processor calls this at the start of each block,
        before it hands the engine any note). */
    void claimRenderThread() noexcept override;

    /** Render thread: what allSoundOff does, before a reset (see KREngine). */
    void beginFadeOut() noexcept override;

    /** Render thread: a voice still fades out to silence (AnalogVoice::silence),
        at most about 3 ms (five engine blocks) after the fade began. */
    bool isFadingOut() const noexcept override;

    /** Render thread: every voice is free, no key is held and no note event
        waits for an engine block. */
    bool isSilent() const noexcept override;

    /** Audio thread: overwrites numSamples samples of both channels with the
        engine's output at the device rate. `bpm` drives tempo-synced LFOs; a
        tempo that is not a positive number counts as 120. `position` is unused.
        Writes zeros until setSampleRate() has succeeded. */
    void process (float* left, float* right, int numSamples, double bpm, double position) override;
    using KREngine::process;
    //==========================================================================
    // Parameters. Indices outside 0..164 are ignored by writers; readers answer
    // 0 or an empty record for them.

    /** Message thread: sets parameter `index` from its normalised value (clamped
        to 0..1; NaN ignored). The render picks it up at its next block. */
    void setParameterUnmapped (int index, float normalised) override;

    /** The stored normalised value of parameter `index`. */
    float getParameterUnmapped (int index) override;

    /** Message thread: sets parameter `index` in its own units, as stored in the
        engine data (clamped to the range, rounded to the step; NaN ignored). */
    void setParameterValue (int index, float value);

    KREngineBase::Parameter getParamByIndex (int index) const override;
    int getNumParams() const override { return AnalogParam::count; }

    /** The parameter values and change flags the render reads. */
    const AnalogParameterTable& getParameterTable() const noexcept { return parameters; }

    //==========================================================================
    // Controllers written by the processor (any thread), read by the render.

    /** Current pitch-bend offset in semitones. */
    void setPitchBendSemitones (float semitones) noexcept { pitchBendSemitones.store (semitones, std::memory_order_relaxed); }
    float getPitchBendSemitones() const noexcept { return pitchBendSemitones.load (std::memory_order_relaxed); }

    /** Current modulation-wheel amount, 0..1. */
    void setModWheelAmount (float amount) noexcept { modWheelAmount.store (amount, std::memory_order_relaxed); }
    float getModWheelAmount() const noexcept { return modWheelAmount.load (std::memory_order_relaxed); }

    //==========================================================================
    // Editor lists (message thread).

    juce::StringArray getParamsControlledByButtons() const override;
    juce::StringArray getParamsWithTooltipValue() const override;
    RadioButtonMap getRadioButtonMap() const override;

    //==========================================================================
    // Read-only views for tests and meters (audio thread, between calls).

    const AnalogVoice& getVoice (int index) const noexcept { return voices[static_cast<std::size_t> (index)]; }
    const VoiceAllocator& getVoiceAllocator() const noexcept { return voiceAllocator; }
    const NoteQueue& getNoteQueue() const noexcept { return noteQueue; }
    float getLfoFrequency (int lfoIndex) const noexcept { return (lfoIndex == 0 ? lfo1 : lfo2).getFrequency(); }
    float getMasterGain() const noexcept { return masterGainSmoothed; }
    /** Samples converted but not yet handed out. */
    int getLeftoverCount() const noexcept { return outputAvailable - outputReadPosition; }
    /** Engine blocks rendered since construction. */
    long long getEngineBlockCount() const noexcept { return engineBlocks; }

private:
    using Mix = std::array<float, engineBlockSize>;

    void resetNow() noexcept;
    void applyCommands() noexcept;
    void silenceNow() noexcept;
    bool isRenderThread() const noexcept;
    void deriveEngineSettings (double bpm) noexcept;
    void deriveSharedEnvelope (analog::Env& env, int firstParameter) noexcept;
    void renderEngineBlock() noexcept;
    void renderVoices (const VoiceBlockInputs& inputs) noexcept;
    void convertToDeviceRate() noexcept;
    void applyMasterGain (float* left, float* right, int numSamples) noexcept;
    bool hasOutputBuffers() const noexcept { return ! outputLeft.empty() && ! outputRight.empty(); }

    // clang-format off
    float value (int index) const noexcept { return parameters.getValue (index); }
    bool isOn (int index) const noexcept   { return value (index) >= 0.5f; }
    // clang-format on

    EngineCommandQueue commands;
    /** The thread of the latest process() call; none after setSampleRate. */
    std::atomic<juce::Thread::ThreadID> renderThread { nullptr };

    NoteQueue noteQueue;
    VoiceAllocator voiceAllocator;
    analog::Osc lfo1, lfo2;
    analog::Env sharedFilterEnv1, sharedFilterEnv2;
    std::array<AnalogVoice, numVoices> voices;
    analog::ResamplerIIR outputResamplerLeft, outputResamplerRight;
    std::vector<float> outputLeft, outputRight;
    int outputCapacity = 0;
    float masterGainCoefficient = 0.0f;

    AnalogParameterTable parameters;
    AnalogParameterTable::ChangeFlags blockChanges {};
    std::atomic<float> pitchBendSemitones { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };

    float resampleRatio = 1.0f;
    int outputAvailable = 0;
    int outputReadPosition = 0;
    float masterGainSmoothed = 0.0f;

    // Per-call derived values handed to every voice.
    float lfo1Rate = 0.0f, lfo2Rate = 0.0f;

    Mix mixLeft {}, mixRight {}, voiceLeft {}, voiceRight {};
    long long engineBlocks = 0;
};
