/*
 * Table tests of NumberBoxText's text functions. timeText formats a time in milliseconds or
 * seconds. parseTypedValue reads typed text in the unit it names, or in the shown unit when it
 * names none. unitOf takes the trailing word of a shown text.
 */
#include "synth_editor/NumberBoxText.h"

#include <gtest/gtest.h>

TEST (NumberBoxText, TimeTextSwitchesToSecondsOnlyAbove999Milliseconds)
{
    struct Case
    {
        double value;
        // True when value is already in seconds, false when it is in milliseconds.
        bool inSeconds;
        const char* text;
    };
    // 999 ms stays in milliseconds, while 1000 ms becomes "1.00 s". A value of 0.5 in seconds
    // shows as 500.00 ms.
    const Case cases[] = {
        { 250.0, false, "250.00 ms" },
        { 999.0, false, "999.00 ms" },
        { 1000.0, false, "1.00 s" },
        { 1500.0, false, "1.50 s" },
        { 5.0, false, "5.00 ms" },
        { 0.5, true, "500.00 ms" },
        { 2.0, true, "2.00 s" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberBoxText::timeText (c.value, c.inSeconds), c.text) << c.value;
}

TEST (NumberBoxText, TypedValuesAreReadInTheirUnitAndBareNumbersInTheShownOne)
{
    struct Case
    {
        const char* typed;
        const char* valueUnit;
        const char* shownUnit;
        // nullopt marks text that must not be read as a value.
        std::optional<double> value;
    };
    // valueUnit is the unit the value is kept in, and shownUnit the one the box shows. For "2"
    // with seconds shown and milliseconds kept, the result is 2 × 1000 = 2000. These cases expect
    // units to be case-insensitive, a decimal comma and a leading plus to be read, and a wrong
    // unit, an unknown unit, empty text or a lone minus to give nullopt.
    const Case cases[] = {
        { "1.5 s", "ms", "ms", 1500.0 }, // an attack box showing milliseconds
        { "1.5s", "ms", "ms", 1500.0 },
        { "300", "ms", "ms", 300.0 },
        { "2", "ms", "s", 2000.0 }, // the box shows seconds: a bare number is seconds
        { "250 ms", "ms", "s", 250.0 },
        { "500 MS", "s", "s", 0.5 }, // a box kept in seconds
        { "0,75 s", "s", "ms", 0.75 },
        { "+30 %", "%", "%", 30.0 },
        { "-12.5", "%", "%", -12.5 },
        { "4 Hz", "Hz", "Hz", 4.0 },
        { "-0.25", "", "", -0.25 },
        { "7", "st", "st", 7.0 }, // a box of semitones: its unit needs no table
        { "7 st", "st", "st", 7.0 },
        { "7st", "st", "st", 7.0 },
        { "-3.00 ST", "st", "st", -3.0 },
        { "7 %", "st", "st", std::nullopt },
        { "7 ms", "st", "st", std::nullopt },
        { "3 Hz", "ms", "ms", std::nullopt }, // not a time
        { "30 %", "", "", std::nullopt },     // a box without a unit takes none
        { "1.5 min", "ms", "ms", std::nullopt },
        { "fast", "ms", "ms", std::nullopt },
        { "", "%", "%", std::nullopt },
        { "-", "", "", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberBoxText::parseTypedValue (c.typed, c.valueUnit, c.shownUnit), c.value) << '"' << c.typed << '"';
}

TEST (NumberBoxText, TheUnitOfAShownTextIsItsTrailingWord)
{
    EXPECT_EQ (NumberBoxText::unitOf ("250.00 ms"), "ms");
    EXPECT_EQ (NumberBoxText::unitOf ("1.00 s"), "s");
    EXPECT_EQ (NumberBoxText::unitOf ("30.00 %"), "%");
    // A text with no trailing unit gives an empty unit.
    EXPECT_EQ (NumberBoxText::unitOf ("-0.25"), "");
}
