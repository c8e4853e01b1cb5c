#pragma once

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/Env.h"
#include "analog_engine/Osc.h"
#include "analog_engine/Voice.h"
#include "analog_engine/VoiceAudioPath.h"

#include <array>

/** What the engine gives every sounding voice once per engine block. */
struct VoiceBlockInputs
{
    /** This block's change flags (taken from the parameter table once per
        block); the voice reads those of the filters' Enabled and Mode. Must
        not be null when `process` is called. */
    const AnalogParameterTable::ChangeFlags* changed = nullptr;
    float lfo1Rate = 0.0f, lfo2Rate = 0.0f;   ///< engine LFO frequencies, Hz (tempo sync applied)
    float lfo1Phase = 0.0f, lfo2Phase = 0.0f; ///< engine LFO phases, 0..1
    float sharedFilterEnv1 = 0.0f;            ///< this block's shared filter envelopes
    float sharedFilterEnv2 = 0.0f;
    float pitchBendSemitones = 0.0f;
    float modWheelAmount = 0.0f; ///< 0..1
};

/** One voice of the analog engine: a fixed two-oscillator structure driven
    entirely by the engine's parameter table.

    Per engine block (32 samples at 44100 Hz) the voice computes its modulation
    once - two LFOs that follow the engine's, vibrato, the four note envelopes,
    glide and pitch envelopes, velocity and key tracking - and hands it to its
    audio path (`VoiceAudioPath`), which renders at 88200 Hz and decimates.

    Life of a voice: free until `noteOn`; a note on a free voice resets it and
    opens its envelopes; a note on a sounding voice (a steal) is stored, the old
    note fades out over 44.1 samples and the new one starts in the block after.
    It becomes free again when every enabled amplifier envelope has finished
    (idle or stage 6) and its key is up - also when a free-running envelope
    never had its gate closed, so such notes give their voice back when they
    have died away. A held note whose amplifier has run out keeps its voice.

    Contract for the engine, all on the audio thread (nothing here allocates,
    locks or throws):
    - `setParameterTable` once after construction; `setSampleRate` before the
      first render; `reset(1, 1, 1)` from the engine's reset;
    - per block: `setAmpLegato`, then `process` (or its stages `beginBlock`
      to `endBlock`) for every voice whose `isFree()` is false, with this
      block's `VoiceBlockInputs`, the voices beginning their blocks in voice
      order.
*/
class AnalogVoice final : public Voice
{
public:
    AnalogVoice() noexcept;

    /** The table this voice reads (the engine's own); must outlive the voice. */
    void setParameterTable (const AnalogParameterTable* table) noexcept { parameters = table; }

    /** Applies the voice's fixed configuration; the arguments are ignored (the
        voice always runs at 44100 Hz output, 88200 Hz inside). */
    void setSampleRate (float sampleRate = analog::timing::engineRate, int maxBlockSize = analog::timing::blockSize) noexcept;

    /** Returns the voice to the start of a note: oscillators restarted (drawing
        from the engine's generator), filters and decimators cleared, envelopes
        idle (an amplifier envelope only when asked), legato cleared when asked. */
    void reset (char resetAmp1, char resetAmp2, char clearLegato) noexcept;
    using Voice::reset;

    void noteOn (char newNote, char newVelocity, char newUnisonIndex, char newLayer,
                 NoteQueue* newOrigin, unsigned long long newTimeToken) noexcept override;
    void noteOff() noexcept override { gate = 0; }

    /** All sound off: the key goes up and a sounding voice fades out over
        `silenceFadeSeconds`, then falls idle (free), dropping a note that was
        waiting for a steal fade to end. A note given to the voice while it
        fades takes it over as a steal does, fading on from where it is. */
    void silence() noexcept;
    static constexpr float silenceFadeSeconds = 0.003f;

    /** Still sounding in the fade `silence` began (a voice whose amplifiers
        ran out within it is free, and fades no more). */
    bool isFadingToSilence() const noexcept { return silencing && ! isFree(); }

    /** Free when each amplifier is off or its envelope is idle or finished
        with its gate closed - or with its gate still open once the key is up
        (a free-running envelope keeps its gate, but has nothing more to
        play). A held key keeps the voice even when its amplifier has run out,
        and so does a note waiting for a steal fade to end. */
    bool isFree() const noexcept override;

    /** Written by the engine before each block: in monophonic play a note
        played over a held key keeps the amplifier envelope running. A note
        after a rest starts it, even when the voice still sounded. */
    void setAmpLegato (bool amp1, bool amp2) noexcept
    {
        amp1Legato = amp1;
        amp2Legato = amp2;
    }

    /** Renders one engine block: 32 samples into `left` and `right`, overwritten. */
    void process (float* left, float* right, const VoiceBlockInputs& inputs) noexcept;

    /** `process` in stages, so that the engine can run the filters and
        decimators of several voices side by side: each stage but the last
        queues work on `lanes`, which the caller runs before the voice's next
        stage. Every
        generator draw of the block happens in `beginBlock`, so voices that
        begin their blocks in the engine's voice order draw in the same order as
        with `process`. `inputs` must stay valid until `endBlock`. */
    void beginBlock (const VoiceBlockInputs& inputs, analog::FilterLanes& lanes) noexcept;
    void routeToFilter1 (analog::FilterLanes& lanes) noexcept;
    void feedFilter2 (analog::FilterLanes& lanes) noexcept;
    void decimate (analog::DecimatorLanes& lanes) noexcept;
    void endBlock (float* left, float* right) noexcept;

    //==============================================================================
    // Read-only views for the engine's tests and meters.
    // clang-format off
    int getPlayingNote() const noexcept           { return playingNote; }
    float getStealFade() const noexcept           { return stealFade; }
    const analog::Env& getAmp1Env() const noexcept { return amp1Env; }
    // clang-format on

private:
    // clang-format off
    float value (int index) const noexcept { return parameters->getValue (index); }
    bool isOn (int index) const noexcept   { return value (index) >= 0.5f; }
    // clang-format on

    /** A note given to the voice while it sounded waits for the steal fade to end. */
    bool noteWaits() const noexcept { return stealFade > 0.0f && ! silencing; }

    // The steps of one block, in order.
    void closeGates() noexcept;
    void computeAmpTargets() noexcept;
    void drawKeyboardError() noexcept;
    void renderVoiceLfos (const VoiceBlockInputs& inputs, float& lfo1, float& lfo2) noexcept;
    void computeAmpGainTargets (float lfo1, float lfo2) noexcept;
    void startNoteTimings() noexcept;
    void renderEnvelopes (const VoiceBlockInputs& inputs, float& e1, float& e2, float* a1, float* a2) noexcept;
    void applyStealFade (float* a1, float* a2) noexcept;
    float renderVibrato (const VoiceBlockInputs& inputs) noexcept;
    void setupGlide (analog::VoiceModulation& m) noexcept;
    void finishBlock() noexcept;
    void openNoteGates() noexcept;
    void resetRest (char resetAmp1, char resetAmp2, char clearLegato) noexcept;

    const AnalogParameterTable* parameters = nullptr;
    float engineRate = analog::timing::engineRate;
    int blockSize = analog::timing::blockSize;

    analog::Osc vibratoLfo, voiceLfo1, voiceLfo2;
    analog::Env amp1Env, amp2Env, filter1Env, filter2Env, vibratoEnv, lfo1Env, lfo2Env;
    analog::VoiceAudioPath audioPath;

    float gainSmoothing = 0.9977375f;
    float amp1Gain = 0.0f, amp2Gain = 0.0f;
    float amp1GainTarget = 0.0f, amp2GainTarget = 0.0f;
    float amp1BaseGain = 0.0f, amp2BaseGain = 0.0f;
    float amp1FirstSample = 0.0f, amp2FirstSample = 0.0f; ///< envelopes' first samples this block, before gain
    bool amp1Legato = false, amp2Legato = false;
    bool newNote = true;
    bool legato = false; ///< the note taking the voice over came while a key was held
    bool fadeCompleted = false;
    bool silencing = false; ///< the fade ends in silence, not in a waiting note
    std::int8_t playingNote = 0, playingVelocity = 0, playingUnisonIndex = 0;
    float stealFade = 0.0f;
    float glideSeconds = 0.0f; ///< this note's glide time
    bool glideSkipped = false; ///< this note jumps to its pitch
    float vibratoDepth = 0.0f;
    float previousPitch = 60.0f, pitch = 60.0f;
    float lfo1LastOffset = 0.0f, lfo2LastOffset = 0.0f;
    std::array<float, 4> vibratoErrors {};

    // The block in progress between beginBlock and endBlock.
    analog::VoiceModulation blockModulation;
    const AnalogParameterTable::ChangeFlags* blockChanges = nullptr;
    bool processingClearPending = false;

    // The amplifier envelopes of the block (A2 and A3), later the right channels.
    std::array<std::array<float, analog::timing::blockSize>, 2> ampEnvelopes {};
};
