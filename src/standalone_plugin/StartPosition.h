#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace standalone
{
/** One display as the window placement sees it. */
struct DisplayArea
{
    juce::Rectangle<int> totalArea; ///< the whole display, desktop coordinates
    juce::Rectangle<int> userArea;  ///< without panels and docks
    bool isMain = false;
};

/** The desktop's displays, in the framework's order. Message thread. */
std::vector<DisplayArea> currentDisplays();

/** The display whose whole area has the largest intersection with `bounds`;
    ties go to the later display, so when none intersects the last one is
    chosen. -1 only for an empty list. */
int findDisplayForBounds (const std::vector<DisplayArea>& displays, juce::Rectangle<int> bounds);

/** Where the main window starts, for a window of `size`.

    Without a saved position (either coordinate `settingskeys::noSavedPosition`,
    or beyond a million pixels from the origin) the window is centred in the main display's user area (integer halves).
    Otherwise the saved position is kept on the display chosen by
    `findDisplayForBounds`, clamped into its user area (the left/top edge
    wins when the window is larger than the area). An empty display list
    leaves the position as it is (0, 0 without a saved one).
*/
juce::Point<int> chooseStartPosition (int savedX, int savedY,
                                      juce::Point<int> size,
                                      const std::vector<DisplayArea>& displays);

/** The bounds the maximise button gives back to a window that started
    maximised, from their stored form `stored` ("x y width height", the
    form of `juce::Rectangle::toString`): placed like a saved start position
    and no larger than that display's user area. Nothing when the text holds
    no such rectangle: not four whole numbers, a size of zero or less, or
    numbers beyond any desktop.
*/
std::optional<juce::Rectangle<int>> restoredBoundsBeforeMaximise (const juce::String& stored,
                                                                  const std::vector<DisplayArea>& displays);

/** The bounds the maximise button gives back to a window that starts at
    `window`, and so whether it starts as maximised: the bounds it kept at a
    maximised quit (`stored`, read by `restoredBoundsBeforeMaximise`). Without
    them (none stored, or rejected), a window that covers the user area of
    its display would not change at a press: it gets a window of
    `defaultSize` (when known; no larger than that area) centred in that
    area (integer halves). Otherwise nothing: the window is not maximised.
*/
std::optional<juce::Rectangle<int>> boundsBeforeMaximiseAtStart (const juce::String& stored,
                                                                 juce::Rectangle<int> window,
                                                                 std::optional<juce::Point<int>> defaultSize,
                                                                 const std::vector<DisplayArea>& displays);
}
