#include <gtest/gtest.h>

#include "standalone_plugin/StartPosition.h"

#include <cmath>
#include <limits>

using standalone::DisplayArea;

namespace juce
{
// Failure messages show a rectangle as "x y width height", not as its bytes.
inline void PrintTo (const Rectangle<int>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

namespace
{
// Two side-by-side displays; the right one is main. Each user area leaves out
// a 30 px panel at the top.
const std::vector<DisplayArea> twoDisplays {
    { { 0, 0, 1920, 1080 }, { 0, 30, 1920, 1050 }, false },
    { { 1920, 0, 1280, 1024 }, { 1920, 30, 1280, 994 }, true },
};

struct StartCase
{
    const char* name;
    int savedX, savedY;
    juce::Point<int> size;
    std::vector<DisplayArea> displays;
    juce::Point<int> expected;
};

const StartCase startCases[] = {
    {
        "no saved position: centred on the main display's user area",
        -100,
        -100,
        { 900, 554 },
        twoDisplays,
        { 1920 + 640 - 450, 30 + 497 - 277 },
    },
    { "only x saved is no saved position", -100, 200, { 900, 554 }, twoDisplays, { 2110, 250 } },
    { "only y saved is no saved position", 300, -100, { 900, 554 }, twoDisplays, { 2110, 250 } },
    { "odd sizes halve by integer division", -100, -100, { 901, 555 }, twoDisplays, { 1920 + 640 - 450, 30 + 497 - 277 } },
    { "a saved position inside a display is kept", 100, 200, { 900, 554 }, twoDisplays, { 100, 200 } },
    { "a saved position above the user area is pulled into it", 100, 0, { 900, 554 }, twoDisplays, { 100, 30 } },
    { "mostly on the second display: clamped into the second", 1900, 500, { 900, 554 }, twoDisplays, { 1920, 470 } },
    { "right of every display: the last display's right edge", 9000, 100, { 900, 554 }, twoDisplays, { 1920 + 1280 - 900, 100 } },
    { "wider than the user area: the area's left edge", 9000, 100, { 1500, 554 }, twoDisplays, { 1920, 100 } },
    { "equal overlap with two displays: the later one wins", 1920 - 450, 100, { 900, 554 }, twoDisplays, { 1920, 100 } },
    {
        "no main display marked: the first display",
        -100,
        -100,
        { 900, 554 },
        { { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 }, false }, { { 1920, 0, 1280, 1024 }, { 1920, 30, 1280, 994 }, false } },
        { 510, 263 },
    },
    { "no displays at all: the saved position as it is", 40, 50, { 900, 554 }, {}, { 40, 50 } },
    // A damaged settings file: coordinates no desktop has are no saved
    // position (near the int limits the placement arithmetic would overflow).
    { "x at the int maximum", std::numeric_limits<int>::max(), 100, { 900, 554 }, twoDisplays, { 2110, 250 } },
    { "y at the int minimum", 100, std::numeric_limits<int>::min(), { 900, 554 }, twoDisplays, { 2110, 250 } },
    { "x far beyond any desktop", 50'000'000, 100, { 900, 554 }, twoDisplays, { 2110, 250 } },
    { "x far before any desktop, no displays", -50'000'000, 100, { 900, 554 }, {}, { 0, 0 } },
};
}

TEST (StartPosition, CentresWithoutASavedPositionAndOtherwiseKeepsTheWindowOnTheBestDisplay)
{
    for (const auto& c : startCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (standalone::chooseStartPosition (c.savedX, c.savedY, c.size, c.displays), c.expected);
    }
}

TEST (StartPosition, PicksTheDisplayWithTheLargestOverlapForMaximising)
{
    EXPECT_EQ (standalone::findDisplayForBounds (twoDisplays, { 100, 100, 500, 500 }), 0);
    EXPECT_EQ (standalone::findDisplayForBounds (twoDisplays, { 1800, 100, 500, 500 }), 1);
    EXPECT_EQ (standalone::findDisplayForBounds (twoDisplays, { -5000, 100, 500, 500 }), 1);
    EXPECT_EQ (standalone::findDisplayForBounds ({}, { 0, 0, 10, 10 }), -1);
}

TEST (StartPosition, BoundsBeforeMaximiseComeBackOnADisplayOrNotAtAll)
{
    using Rect = juce::Rectangle<int>;

    const struct
    {
        const char* name;
        juce::String stored;
        std::optional<Rect> expected;
    } cases[] = {
        { "inside a display: as stored", "100 200 900 554", Rect (100, 200, 900, 554) },
        { "as the framework writes them", Rect (1950, 40, 900, 554).toString(), Rect (1950, 40, 900, 554) },
        { "a left edge of -100 is a position like any other", "-100 200 900 554", Rect (0, 200, 900, 554) },
        { "right of every display: the last display's right edge", "9000 100 900 554", Rect (1920 + 1280 - 900, 100, 900, 554) },
        { "larger than its display: the user area", "1900 0 4000 3000", Rect (1920, 30, 1280, 994) },
        { "nothing stored", "", std::nullopt },
        { "no numbers", "left top wide high", std::nullopt },
        { "three numbers", "1 2 3", std::nullopt },
        { "five numbers", "1 2 3 4 5", std::nullopt },
        { "a fraction", "1.5 2 3 4", std::nullopt },
        { "no width", "1 2 0 4", std::nullopt },
        { "a negative height", "1 2 3 -4", std::nullopt },
        { "beyond any desktop", "1 2 3 99999999999", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (standalone::restoredBoundsBeforeMaximise (c.stored, twoDisplays), c.expected);
    }
}

namespace
{
// What a window makes of a requested size: an editor without limits on the
// displays, and one no wider than 1500 pixels (whose maximised window is
// then 1500 wide, narrower than the display).
const standalone::SizeTaken asAsked = [] (juce::Point<int> size) { return size; };
const standalone::SizeTaken atMost1500Wide = [] (juce::Point<int> size) { return juce::Point<int> (juce::jmin (size.x, 1500), size.y); };
const standalone::SizeTaken atLeast900By554 = [] (juce::Point<int> size) {
    return juce::Point<int> (juce::jmax (size.x, 900), juce::jmax (size.y, 554));
};
} // namespace

// A window that starts filling its display counts as maximised; the first
// press of the maximise button gives back the bounds kept at the quit, or,
// without usable ones, the editor's default size centred (else the press
// would leave the window as it is). Kept bounds that a window takes as large
// as maximised are no use: the press would change nothing.
TEST (StartPosition, AWindowThatStartsFillingItsDisplayGetsTheDefaultSizeBackWithoutUsableKeptBounds)
{
    using Rect = juce::Rectangle<int>;
    const Rect fillsTheLeft (0, 30, 1920, 1050), fillsTheRight (1920, 30, 1280, 994);
    const juce::Point<int> defaultSize (1728, 802);
    const Rect defaultOnTheLeft (96, 30 + 124, 1728, 802);

    const struct
    {
        const char* name;
        juce::String stored;
        Rect window;
        std::optional<juce::Point<int>> defaultSize;
        std::optional<Rect> expected;
        const standalone::SizeTaken& sizeTaken = asAsked;
    } cases[] = {
        { "kept bounds come back as they are", "100 200 900 554", fillsTheLeft, defaultSize, Rect (100, 200, 900, 554) },
        { "kept bounds, a window smaller than its display", "100 200 900 554", { 50, 60, 900, 554 }, defaultSize, Rect (100, 200, 900, 554) },
        { "kept one pixel narrower than the user area", "0 30 1919 1050", fillsTheLeft, defaultSize, Rect (0, 30, 1919, 1050) },
        { "kept tiny: the editor's smallest size there", "10 40 5 5", fillsTheLeft, defaultSize, Rect (10, 40, 900, 554), atLeast900By554 },
        { "kept tiny at the far edge: the smallest size, kept on the display", "3190 1010 5 5", fillsTheLeft, defaultSize,
          Rect (1920 + 1280 - 900, 30 + 994 - 554, 900, 554), atLeast900By554 },
        { "kept far off every display", "50000 50000 900 554", fillsTheLeft, defaultSize, Rect (1920 + 1280 - 900, 30 + 994 - 554, 900, 554) },
        // The values a settings file from before the key, or a damaged one, gives.
        { "nothing stored", "", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "no numbers", "left top wide high", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "three numbers", "1 2 3", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "a fraction", "1.5 2 3 4", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "no width", "1 2 0 4", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "a negative height", "1 2 3 -4", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "beyond any desktop", "1 2 3 99999999999", fillsTheLeft, defaultSize, defaultOnTheLeft },
        // Kept on a larger display, or at the maximised size itself.
        { "kept larger than its display", "100 100 2400 1200", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "kept enormous", "195 188 100000 100000", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "kept as large as the whole display", "0 0 1920 1080", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "kept as large as the user area", "0 30 1920 1050", fillsTheLeft, defaultSize, defaultOnTheLeft },
        { "kept at the maximised size of a narrower editor", "0 30 1500 1050", fillsTheLeft.withWidth (1500), defaultSize,
          defaultOnTheLeft, atMost1500Wide },
        { "kept a pixel narrower than a narrower editor's maximised size", "0 30 1499 1050", fillsTheLeft.withWidth (1500),
          defaultSize, Rect (0, 30, 1499, 1050), atMost1500Wide },
        { "kept as large as maximised, a window smaller than its display", "0 0 1920 1080", { 50, 60, 900, 554 }, defaultSize, std::nullopt },
        { "larger than its display", "", { -10, 0, 1940, 1080 }, defaultSize, defaultOnTheLeft },
        { "on the second display: centred there, no larger than it", "", fillsTheRight, defaultSize,
          Rect (1920, 30, 1280, 802).withY (30 + 994 / 2 - 802 / 2) },
        { "narrower than its display: not maximised", "", fillsTheLeft.withTrimmedRight (1), defaultSize, std::nullopt },
        { "lower than its display: not maximised", "", fillsTheLeft.withTrimmedBottom (1), defaultSize, std::nullopt },
        { "as wide as a narrower editor's maximised window: maximised", "", fillsTheLeft.withWidth (1500), defaultSize,
          defaultOnTheLeft, atMost1500Wide },
        { "an editor that tells no default size", "", fillsTheLeft, std::nullopt, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto restored = standalone::boundsBeforeMaximiseAtStart (c.stored, c.window, c.defaultSize, twoDisplays, c.sizeTaken);
        EXPECT_EQ (restored, c.expected);

        // Whatever comes back, a press shows it smaller than maximised.
        if (restored.has_value())
        {
            EXPECT_FALSE (standalone::takesMaximisedSize (*restored, twoDisplays, c.sizeTaken));
        }
    }

    EXPECT_EQ (standalone::boundsBeforeMaximiseAtStart ("", fillsTheLeft, defaultSize, {}, asAsked), std::nullopt) << "no displays";
}

// What the maximise button keeps to give back at the next press: the
// window's own bounds, unless those are as large as maximised.
TEST (StartPosition, TheMaximiseButtonNeverKeepsBoundsAsLargeAsMaximised)
{
    using Rect = juce::Rectangle<int>;
    const juce::Point<int> defaultSize (1728, 802);
    const Rect defaultOnTheLeft (96, 154, 1728, 802);

    const struct
    {
        const char* name;
        Rect window;
        std::optional<juce::Point<int>> defaultSize;
        std::vector<DisplayArea> displays;
        Rect expected;
        const standalone::SizeTaken& sizeTaken = asAsked;
    } cases[] = {
        { "smaller than its display: its own", { 100, 200, 900, 554 }, defaultSize, twoDisplays, { 100, 200, 900, 554 } },
        { "as wide but lower: its own", { 0, 30, 1920, 900 }, defaultSize, twoDisplays, { 0, 30, 1920, 900 } },
        { "dragged out to the user area", { 0, 30, 1920, 1050 }, defaultSize, twoDisplays, defaultOnTheLeft },
        { "dragged out beyond the display", { -20, 0, 2000, 1100 }, defaultSize, twoDisplays, defaultOnTheLeft },
        { "at a narrower editor's largest size", { 200, 30, 1500, 1050 }, defaultSize, twoDisplays, defaultOnTheLeft, atMost1500Wide },
        { "no default size: its own", { 0, 30, 1920, 1050 }, std::nullopt, twoDisplays, { 0, 30, 1920, 1050 } },
        { "no displays: its own", { 0, 30, 1920, 1050 }, defaultSize, {}, { 0, 30, 1920, 1050 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (standalone::boundsToKeepAtMaximise (c.window, c.defaultSize, c.displays, c.sizeTaken), c.expected);
    }
}

// A window kept larger than the display it starts on (a smaller screen since,
// or kept maximised) starts as large as it takes and fits there, wholly on
// it: its resize corner in reach. One that fits keeps its size.
TEST (StartPosition, AKeptSizeIsLimitedToTheDisplayWithItsFrame)
{
    using Rect = juce::Rectangle<int>;
    const std::vector<DisplayArea> small { { { 0, 0, 1280, 720 }, { 0, 0, 1280, 720 }, true } };
    // Keeps its proportions (1.7 : 1), as the editor does, at least 900 wide.
    const standalone::SizeTaken inProportion = [] (juce::Point<int> size) {
        const auto w = juce::jmax (900, size.x);
        return juce::Point<int> (w, (int) std::lround (w / 1.7));
    };

    const struct
    {
        const char* name;
        int savedX, savedY;
        juce::Point<int> size;
        std::vector<DisplayArea> displays;
        Rect expected;
        const standalone::SizeTaken& sizeTaken = asAsked;
    } cases[] = {
        { "larger, kept at the origin", 0, 0, { 2551, 1354 }, small, { 0, 0, 1280, 720 } },
        { "larger, no position kept: centred", -100, -100, { 2551, 1354 }, small, { 0, 0, 1280, 720 } },
        { "maximised on a larger screen", 0, 0, { 1920, 1080 }, small, { 0, 0, 1280, 720 } },
        { "wider only", 300, 100, { 1500, 600 }, small, { 0, 100, 1280, 600 } },
        { "taller only, another shape", 300, 100, { 800, 900 }, small, { 300, 0, 800, 720 } },
        { "in proportion: the largest that fits", 0, 0, { 2551, 1354 }, small, { 0, 0, 1224, 720 }, inProportion },
        { "in proportion, kept past the edge", 900, 500, { 1288, 762 }, small, { 56, 0, 1224, 720 }, inProportion },
        { "smaller: its own size and place", 100, 50, { 900, 554 }, small, { 100, 50, 900, 554 } },
        { "the second display's user area", 1950, 40, { 1600, 1100 }, twoDisplays, { 1920, 30, 1280, 994 } },
        { "smallest size larger than the screen: the left and top edges win", 0, 0, { 1300, 800 }, { { { 0, 0, 800, 480 }, { 0, 0, 800, 480 }, true } }, { 0, 0, 900, 529 }, inProportion },
        { "no displays: as kept", 10, 20, { 2551, 1354 }, {}, { 10, 20, 2551, 1354 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (standalone::chooseStartBounds (c.savedX, c.savedY, c.size, c.displays, c.sizeTaken), c.expected);
    }
}
