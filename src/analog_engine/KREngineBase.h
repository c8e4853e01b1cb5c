#pragma once

/** Types shared by every engine implementation. */
namespace KREngineBase
{
/** One engine parameter, as handed out by KREngine::getParamByIndex().

    A snapshot: the engine copies its current state into the record, so it
    stays valid however long the caller keeps it, and writing to it changes
    nothing in the engine.
*/
struct Parameter
{
    /** The identifier, which is also the display name ("Filter1 Env Attack").
        Points at a string that lives as long as the program; never owned. */
    const char* name = nullptr;

    float minValue = 0.0f;     ///< smallest value, in parameter units
    float maxValue = 1.0f;     ///< largest value
    float defaultValue = 0.0f; ///< value after construction
    float step = 0.0f;         ///< quantisation step of the value; 0 = continuous

    /** Shape of the normalised scale: 0 linear, 1 square, 2 cube. The curve is
        applied to the normalised value, so a cube parameter spends most of its
        travel near the minimum. */
    int curve = 0;

    float value = 0.0f;           ///< current value, in parameter units
    float normalisedValue = 0.0f; ///< current value on the 0..1 scale
    float inverseRange = 1.0f;    ///< 1 / (maxValue - minValue)
    float range = 1.0f;           ///< maxValue - minValue
    float inverseStep = 0.0f;     ///< 1 / step, or 0 for a continuous parameter
};

// The one mapping between a parameter's normalised position and its value.
// The engine's table sets its values with it, and the editor shows values
// with it, so what the player reads is what the engine plays. Pure functions;
// any thread, the audio thread included.

/** A normalised position (0..1) bent by `curve`: itself (0), its square (1)
    or its cube (2). */
float applyCurve (int curve, float normalised) noexcept;

/** The inverse of applyCurve: the normalised position whose curved form is
    `curved` (a negative argument counts as 0). The cube root is the float
    power 0.33333334, as stored normalised values were always made. */
float inverseCurve (int curve, float curved) noexcept;

/** `value` rounded to the nearest step counted from `minValue`; a fraction of
    exactly one half rounds up. A step of 0 leaves the value as it is. */
float snapToStep (float value, float minValue, float step) noexcept;

/** The value of `parameter` at `normalised`: bent by the curve, scaled into
    the range, snapped to the step. Not clamped. */
float valueFromNormalised (const Parameter& parameter, float normalised) noexcept;

/** The normalised position of `value` (a value inside the range): the inverse
    of the curve. */
float normalisedFromValue (const Parameter& parameter, float value) noexcept;
} // namespace KREngineBase
