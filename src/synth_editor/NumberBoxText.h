#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How the display's number boxes print and read their values. */
namespace NumberBoxText
{
/** The time boxes' text: `value` in milliseconds (in seconds when
        `valueInSeconds`) printed with two decimals as "ms" up to 999 ms and as
        "s" above: 250 -> "250.00 ms", 999 -> "999.00 ms", 1000 -> "1.00 s". */
juce::String timeText (double value, bool valueInSeconds);

/** The unit word at the end of a shown text ("250.00 ms" -> "ms",
        "30.00 %" -> "%", "-0.25" -> ""). */
juce::String unitOf (const juce::String& shownText);

/** Reads what the player typed into a box: a number, optionally followed
        by a unit (any letter case). A number without a unit is in
        `shownUnit`, the unit the box shows at the moment. The result is in
        `valueUnit`, the unit the box's value is kept in: a number in that
        unit is taken as it is ("7 st" in a box of semitones, "30 %" in a box
        of percents), and milliseconds and seconds convert into each other.
        Returns nothing for text that is not a number, or a unit the box can
        take no value in (a time typed into a percentage box, any unit typed
        into a box that shows none). */
std::optional<double> parseTypedValue (const juce::String& typed, const juce::String& valueUnit,
                                       const juce::String& shownUnit);
}
