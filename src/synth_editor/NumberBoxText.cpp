#include "synth_editor/NumberBoxText.h"

namespace
{
/** A unit the boxes know: what it measures and its size in that quantity's base unit. */
struct Unit
{
    const char* name;
    const char* quantity;
    double scale;
};

constexpr Unit units[] = {
    { "ms", "time", 0.001 },
    { "s", "time", 1.0 },
    { "%", "share", 1.0 },
    { "Hz", "frequency", 1.0 },
};

const Unit* findUnit (const juce::String& name)
{
    for (const auto& unit : units)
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

    if (unitName.isEmpty() && valueUnit.isEmpty())
        return number;

    const auto* from = findUnit (unitName);
    const auto* to = findUnit (valueUnit);

    if (from == nullptr || to == nullptr || juce::String (from->quantity) != to->quantity)
        return std::nullopt;

    return number * from->scale / to->scale;
}
} // namespace NumberBoxText
