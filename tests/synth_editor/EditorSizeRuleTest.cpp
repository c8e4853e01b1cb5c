/*
 * Table-driven checks of EditorSizeRule's pure functions, which pick the editor's opening size and
 * its resize limits from the kept size and the screens. Both tests pass the same maximum editor
 * width and panel height that the editor test passes to the rule.
 */
#include "synth_editor/EditorSizeRule.h"

#include <gtest/gtest.h>

using namespace EditorSizeRule;

namespace
{
// The same maximum editor width and panel height the editor test gives openingSize.
constexpr int maxEditorWidth = 2880, maxPanelHeight = 1100;
}

TEST (EditorSizeRule, OpensAtTheKeptSizeOrAShareOfTheMainScreenWithinTheLimits)
{
    struct Case
    {
        const char* what;
        float keptWidth, keptHeight;
        // Main screen width, largest screen width and tallest screen height, in that order, as the
        // row about the main screen and the largest one shows.
        Screens screens;
        juce::Point<int> expected;
    };

    // With no kept size, the width is a share of the main screen: 90 % at 1920, 40 % at 2560. Each
    // height is that width over 2.25, e.g. 1728 / 2.25 = 768, and 1536 / 2.25 ≈ 682.7 is rounded
    // to 683. Results below 900 x 520 are raised to it. A kept size is truncated and clamped to
    // the limits.
    const Case table[] = {
        { "1920 wide: 90 %", 0.0f, 0.0f, { 1920, 1920, 1055 }, { 1728, 768 } },
        { "1440 wide", 0.0f, 0.0f, { 1440, 1440, 900 }, { 1296, 576 } },
        { "1280 wide: raised to the least height", 0.0f, 0.0f, { 1280, 1280, 800 }, { 1152, 520 } },
        { "2560 wide: 40 %, raised to the least height", 0.0f, 0.0f, { 2560, 2560, 1415 }, { 1024, 520 } },
        { "3840 wide", 0.0f, 0.0f, { 3840, 3840, 2160 }, { 1536, 683 } },
        { "kept size", 1300.0f, 700.0f, { 1920, 1920, 1055 }, { 1300, 700 } },
        { "kept size, truncated", 1300.9f, 700.9f, { 1920, 1920, 1055 }, { 1300, 700 } },
        { "kept size wider than every screen", 1300.0f, 700.0f, { 1280, 1280, 800 }, { 1280, 700 } },
        { "kept size taller than the tallest screen", 1300.0f, 1200.0f, { 1920, 1920, 1055 }, { 1300, 1055 } },
        { "kept size below the least", 400.0f, 200.0f, { 1920, 1920, 1055 }, { 900, 520 } },
        { "kept size beyond the widest editor", 3500.0f, 900.0f, { 3840, 3840, 2160 }, { 2880, 900 } },
        { "the main screen decides the share, the largest the limits", 0.0f, 0.0f, { 1280, 2560, 1415 }, { 1152, 520 } },
        { "screens smaller than the least size", 0.0f, 0.0f, { 800, 800, 480 }, { 900, 520 } },
    };

    for (const auto& c : table)
    {
        // Names the failing row in the output, since all rows run inside one test.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (openingSize (c.keptWidth, c.keptHeight, c.screens, maxEditorWidth, maxPanelHeight), c.expected);
    }
}

TEST (EditorSizeRule, LimitsFollowTheLargestScreenAndTheTallestPanel)
{
    // Two mapping panels of 6 % of the tallest screen, the panel and the header.
    EXPECT_EQ (limits ({ 1920, 1920, 1055 }, maxEditorWidth, maxPanelHeight), (Limits { 900, 520, 1920, 1055 }));
    // 1100 + 2 × 84.9 (6 % of 1415) + a 40-pixel header = 1309.8, truncated to 1309. At a 1055
    // screen the same sum exceeds the screen, so the screen height wins.
    EXPECT_EQ (limits ({ 2560, 2560, 1415 }, maxEditorWidth, maxPanelHeight), (Limits { 900, 520, 2560, 1309 }));
    // The width stops at 2880 even on a 3840 screen; 1100 + 2 × 129.6 + 40 = 1399.2 gives 1399.
    EXPECT_EQ (limits ({ 3840, 3840, 2160 }, maxEditorWidth, maxPanelHeight), (Limits { 900, 520, 2880, 1399 }));
    // On screens below the least size, the maxima are raised to the minima, never left below them.
    EXPECT_EQ (limits ({ 800, 800, 480 }, maxEditorWidth, maxPanelHeight), (Limits { 900, 520, 900, 520 }));
}
