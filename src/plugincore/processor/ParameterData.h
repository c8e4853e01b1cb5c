#pragma once

#include <juce_core/juce_core.h>

namespace KRUtilities
{
/** How far apart two values of one parameter may be, in normalised units
    (0..1), and still count as the same: over a hundred times what a trip
    through a range's own conversions loses (at most about 6e-8, on a range
    skewed by 0.3 as well as on a linear one), and far below what a control
    can set or show. */
inline constexpr float sameNormalisedValueTolerance = 1.0e-5f;

/** One processor parameter, as the processor base and its mapping models see it.

    The processor builds one record per engine parameter (in engine index order)
    followed by the six base parameters ("Mod-Wheel", "PitchBend", "Macro 1" to
    "Macro 4"). In the parameter map's working list `minValue`/`maxValue` double
    as the parameter's MIDI mapping range and `macroMin`/`macroMax` as the range a
    macro drives; the reference list keeps the values given here.
*/
struct ParameterData
{
    juce::String id;               ///< identifier; for an engine parameter the engine's parameter name
    float minValue = 0.0f;         ///< lower end of the value range (working list: MIDI range)
    float maxValue = 1.0f;         ///< upper end of the value range (working list: MIDI range)
    float defaultValue = 0.0f;     ///< default, in parameter units
    juce::String name;             ///< for an engine parameter the same text as `id`
    bool sentToEngine = false;     ///< changes are pushed to the engine at `engineIndex`
    bool buttonControlled = false; ///< the editor drives this parameter with buttons
    int engineIndex = -1;          ///< index in the engine's table (-1 for wheel and bend, 0 for the macros)
    float macroMin = 0.0f;         ///< lower end of the range a macro drives
    float macroMax = 0.0f;         ///< upper end of the range a macro drives
    bool inverted = false;         ///< the engine takes the value flipped (1 - v)
    bool showsValueInTooltip = false;
};
} // namespace KRUtilities
