#pragma once

#include "analog_engine/AnalogParameterIndex.h"
#include "analog_engine/KREngineBase.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The 165 parameters of the analog engine: their fixed description (range,
    default, step, curve), their current values, and the change flags by which
    the render learns which parameters moved.

    Values and flags are atomics, because the message thread writes them while
    the audio thread renders. Neither side ever waits:

    - Writers (setNormalisedValue, setValue, markAllChanged) may run on any
      thread, also concurrently with each other; a value write is visible to the
      reader no later than the change flag it raises.
    - The audio thread reads values with getValue() at any time, and calls
      takeChanges() once per engine block, which moves every pending flag into
      the block's own flag array with an atomic exchange. A flag raised while the
      engine is taking the others is therefore neither lost nor cleared
      unseen: it is taken by the next block.

    Writes are clamped: a normalised argument to 0..1 and a direct value to the
    parameter's range; a NaN argument is refused and changes nothing. A corrupt
    preset or host value can thus never push a selector out of its table.
*/
class AnalogParameterTable
{
public:
    /** The fixed description of one parameter. */
    struct Row
    {
        AnalogParam::Index index;
        const juce::String* identifier; ///< a KRAnalogParameters member
        float minValue;
        float maxValue;
        float defaultValue;
        float step; ///< 0 = continuous
        int curve;  ///< 0 linear, 1 square, 2 cube
    };

    /** One flag per parameter: nonzero when it changed before this block. */
    using ChangeFlags = std::array<std::uint8_t, AnalogParam::count>;

    /** Values of getLastChangedParameter() besides a single index. */
    static constexpr int noneChanged = -1;
    static constexpr int severalChanged = -2;

    /** The description of parameter `index` (0..AnalogParam::count-1). */
    static const Row& getRow (int index) noexcept;

    /** Every parameter at its default value; no flag set. */
    AnalogParameterTable() noexcept;

    /** Current value in parameter units. Lock-free; any thread. */
    float getValue (int index) const noexcept
    {
        jassert (isValidIndex (index));
        return values[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }

    /** Current value on the 0..1 scale. Lock-free; any thread. */
    float getNormalisedValue (int index) const noexcept
    {
        jassert (isValidIndex (index));
        return normalisedValues[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }

    /** The whole record of parameter `index`, as the engine interface hands it out. */
    KREngineBase::Parameter getParameter (int index) const noexcept;

    /** Sets a parameter from its normalised value: curve, scale to the range,
        round to the step (a fraction of exactly one half rounds up). For a
        continuous parameter the stored normalised value is exactly the
        argument; otherwise it is recomputed from the rounded value.
        The argument is clamped to 0..1; NaN is ignored. */
    void setNormalisedValue (int index, float normalised) noexcept;

    /** Sets a parameter's value in parameter units (the engine-data reader's
        write): clamped to the range, rounded to the step, and the normalised
        value recomputed through the inverse curve. NaN is ignored. */
    void setValue (int index, float value) noexcept;

    /** Raises every change flag, so the next block recomputes everything. */
    void markAllChanged() noexcept;

    /** Audio thread, once per engine block: moves the pending change flags into
        `blockFlags` (entries of parameters that did not change become 0) and
        clears them here. */
    void takeChanges (ChangeFlags& blockFlags) noexcept;

    /** Whether the parameter changed since the flags were last taken. */
    bool isChangePending (int index) const noexcept;

    /** noneChanged, the index of the one parameter that changed since the flags
        were last taken, or severalChanged. */
    int getLastChangedParameter() const noexcept { return lastChangedParameter.load (std::memory_order_acquire); }

    static constexpr bool isValidIndex (int index) noexcept { return index >= 0 && index < AnalogParam::count; }

private:
    void store (int index, float newValue, float newNormalised) noexcept;
    void noteChange (int index) noexcept;

    std::array<std::atomic<float>, AnalogParam::count> values;
    std::array<std::atomic<float>, AnalogParam::count> normalisedValues;
    std::array<std::atomic<std::uint8_t>, AnalogParam::count> changed;
    std::atomic<int> lastChangedParameter { noneChanged };

    static_assert (std::atomic<float>::is_always_lock_free);
    static_assert (std::atomic<int>::is_always_lock_free);
};
