/*
 * Computes the editor's opening size and resize limits as plain arithmetic over a `Screens` value.
 * `openingSize` passes the result of `initialSize` through `constrain`, using the `Limits` from
 * `limits`. `currentScreens` is the one function here that reads the live desktop.
 */
#include "synth_editor/EditorSizeRule.h"

namespace EditorSizeRule
{
juce::Point<int> initialSize (float keptWidth, float keptHeight, int mainWidth)
{
    // A kept width of exactly zero means no size was kept, and the kept height is then ignored.
    if (keptWidth != 0.0f)
        return { (int) keptWidth, (int) keptHeight };

    // Example: a 1920-wide main screen gives 1728 x 768 (1728 * 0.445 = 768.96, truncated), and a
    // 2560-wide one gives 1024 x 455.
    const auto factor = mainWidth < 1921 ? 0.9 : 0.4;
    const auto width = (int) (mainWidth * factor);
    return { width, (int) (width * 0.445) };
}

Limits limits (const Screens& screens, int maxEditorWidth, int maxPanelHeight)
{
    // Single precision, as the panel heights are figured elsewhere.
    const auto mappingPanel = (float) (screens.largestHeight * 0.06);
    // Example: a 1000-pixel-high screen gives panels of 60, so a 400 panel makes the tallest 60 +
    // 60 + 400 + 40 = 560.
    const auto tallest = (int) (2.0f * mappingPanel + (float) maxPanelHeight + (float) headerHeight);

    Limits result;
    // Taking jmin and then jmax keeps each maximum at or above its minimum, so `constrain`'s
    // jlimit calls never get an inverted range.
    result.maxWidth = juce::jmax (result.minWidth, juce::jmin (maxEditorWidth, screens.largestWidth));
    result.maxHeight = juce::jmax (result.minHeight, juce::jmin (screens.largestHeight, tallest));
    return result;
}

juce::Point<int> constrain (juce::Point<int> size, const Limits& l)
{
    return { juce::jlimit (l.minWidth, l.maxWidth, size.x), juce::jlimit (l.minHeight, l.maxHeight, size.y) };
}

juce::Point<int> openingSize (float keptWidth, float keptHeight, const Screens& screens, int maxEditorWidth,
                              int maxPanelHeight)
{
    return constrain (initialSize (keptWidth, keptHeight, screens.mainWidth),
                      limits (screens, maxEditorWidth, maxPanelHeight));
}

Screens currentScreens()
{
    Screens screens;
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    // With no primary display, mainWidth stays 0, which gives an initial size of 0 x 0 that
    // `constrain` then raises to the minimum.
    if (const auto* main = displays.getPrimaryDisplay())
        screens.mainWidth = main->userArea.getWidth();

    for (const auto& display : displays.displays)
    {
        screens.largestWidth = juce::jmax (screens.largestWidth, display.userArea.getWidth());
        screens.largestHeight = juce::jmax (screens.largestHeight, display.userArea.getHeight());
    }

    return screens;
}
} // namespace EditorSizeRule
