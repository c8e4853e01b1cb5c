#include "synth_editor/NumberBoxText.h"

namespace
{
/** A unit a box may keep its value in while it shows another, and its size
    in seconds: the time boxes keep milliseconds (or seconds) and show either. */
struct Unit
{
    const char* name;
    double seconds;
};

constexpr Unit timeUnits[] = {
    { "ms", 0.001 },
    { "s", 1.0 },
};

const Unit* findTimeUnit (const juce::String& name)
{
    for (const auto& unit : timeUnits)
        if (name.equalsIgnoreCase (unit.name))
            return &unit;
    return nullptr;
}

/** Splits "  -1.5 s" into the number -1.5 and the rest "s"; nothing when the
    text does not start with a number. A comma counts as the decimal point. */
std::optional<std::pair<double, juce::String>> splitNumber (const juce::String& typed)
{
    const auto text = typed.trim().replaceCharacter (',', '.');
    int end = 0;

    if (text[end] == '+' || text[end] == '-')
        ++end;

    int digits = 0, points = 0;
    for (; end < text.length(); ++end)
    {
        const auto c = text[end];
        if (juce::CharacterFunctions::isDigit (c))
            ++digits;
        else if (c == '.' && points == 0)
            ++points;
        else
            break;
    }

    if (digits == 0)
        return std::nullopt;

    return std::pair { text.substring (0, end).getDoubleValue(), text.substring (end).trim() };
}
} // namespace

namespace NumberBoxText
{
juce::String timeText (double value, bool valueInSeconds)
{
    const double milliseconds = valueInSeconds ? value * 1000.0 : value;

    if (milliseconds > 999.0)
        return juce::String (milliseconds / 1000.0, 2) + " s";

    return juce::String (milliseconds, 2) + " ms";
}

juce::String unitOf (const juce::String& shownText)
{
    const auto split = splitNumber (shownText);
    return split.has_value() ? split->second : juce::String();
}

std::optional<double> parseTypedValue (const juce::String& typed, const juce::String& valueUnit,
                                       const juce::String& shownUnit)
{
    const auto split = splitNumber (typed);
    if (! split.has_value())
        return std::nullopt;

    const auto& [number, typedUnit] = *split;
    const auto unitName = typedUnit.isNotEmpty() ? typedUnit : shownUnit;

    // The unit the value is kept in needs no table: "7 st" in a box of
    // semitones is 7, whatever the unit's name.
    if (unitName.equalsIgnoreCase (valueUnit))
        return number;

    const auto* from = findTimeUnit (unitName);
    const auto* to = findTimeUnit (valueUnit);

    if (from == nullptr || to == nullptr)
        return std::nullopt;

    return number * from->seconds / to->seconds;
}
} // namespace NumberBoxText
