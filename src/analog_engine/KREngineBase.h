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

    float minValue = 0.0f;      ///< smallest value, in parameter units
    float maxValue = 1.0f;      ///< largest value
    float defaultValue = 0.0f;  ///< value after construction
    float step = 0.0f;          ///< quantisation step of the value; 0 = continuous

    /** Shape of the normalised scale: 0 linear, 1 square, 2 cube. The curve is
        applied to the normalised value, so a cube parameter spends most of its
        travel near the minimum. */
    int curve = 0;

    float value = 0.0f;            ///< current value, in parameter units
    float normalisedValue = 0.0f;  ///< current value on the 0..1 scale
    float inverseRange = 1.0f;     ///< 1 / (maxValue - minValue)
    float range = 1.0f;            ///< maxValue - minValue
    float inverseStep = 0.0f;      ///< 1 / step, or 0 for a continuous parameter
};
} // namespace KREngineBase
