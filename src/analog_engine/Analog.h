#pragma once

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/KREngine.h"

#include <atomic>

/** The two-oscillator analog engine: the only KREngine of this product.

    Parameters: 165 entries addressed by engine index (AnalogParam), exchanged
    with the processor in normalised form. Writes come from the message thread
    (and from controller mapping on the audio thread) while the audio thread
    renders; see AnalogParameterTable for how that stays lock-free.

    Rendering: setSampleRate() must be called before the first process().
*/
class Analog final : public KREngine
{
public:
    Analog() = default;

    //==========================================================================
    // Rendering. Until the voices, the allocator and the block render are in
    // place the engine is silent: notes are accepted and dropped, and process()
    // writes zeros.

    /** Prepares for the device rate and resets. A rate that is not a positive
        number is refused and leaves the engine as it was. */
    void setSampleRate (float deviceRate) override;

    /** Silences the engine and marks every parameter changed. */
    void reset() override;

    void noteOn (char channel, char note, char velocity) override;
    void noteOff (char channel, char note) override;
    using KREngine::noteOff;

    /** Overwrites numSamples samples of both channels. Audio thread. */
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

private:
    AnalogParameterTable parameters;
    std::atomic<float> pitchBendSemitones { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };
};
