#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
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

/** The size a window takes when it is given `requested`: its content's
    limits applied. */
using SizeTaken = std::function<juce::Point<int> (juce::Point<int> requested)>;

/** Where the main window starts and how large, for a window kept at `size`
    (its frame included): the size itself when it fits in the user area of
    the display it starts on, else the largest size the window takes
    (`sizeTaken`) that fits there (its content may keep its proportions);
    placed as `chooseStartPosition` places a window of that size. A window
    whose smallest size is larger than the area keeps that smallest size,
    the left/top edge winning. An empty display list leaves the size as it is.
*/
juce::Rectangle<int> chooseStartBounds (int savedX, int savedY,
                                        juce::Point<int> size,
                                        const std::vector<DisplayArea>& displays,
                                        const SizeTaken& sizeTaken);

/** The bounds the maximise button gives back to a window that started
    maximised, from their stored form `stored` ("x y width height", the
    form of `juce::Rectangle::toString`): placed like a saved start position
    and no larger than that display's user area. Nothing when the text holds
    no such rectangle: not four whole numbers, a size of zero or less, or
    numbers beyond any desktop.
*/
std::optional<juce::Rectangle<int>> restoredBoundsBeforeMaximise (const juce::String& stored,
                                                                  const std::vector<DisplayArea>& displays);

/** True when a window at `bounds` could not be shown smaller than the
    maximise button shows it: on the display chosen by `findDisplayForBounds`,
    no larger than that display's user area, it would take the size that the
    user area's size gives (`sizeTaken`). A press of the maximise button would
    then change nothing. False for an empty display list. */
bool takesMaximisedSize (juce::Rectangle<int> bounds, const std::vector<DisplayArea>& displays, const SizeTaken& sizeTaken);

/** The bounds the maximise button gives back to a window that starts at
    `window`, and so whether it starts as maximised: the bounds it kept at a
    maximised quit (`stored`, read by `restoredBoundsBeforeMaximise`) at the
    size the window takes for them, kept on their display again, unless that
    is the maximised size. Without them (none stored, rejected, or as large
    as maximised), a window that itself takes the maximised size gets a
    window of `defaultSize` (when known; no larger than its display's user
    area) centred in that area (integer halves). Otherwise nothing: the
    window is not maximised.
*/
std::optional<juce::Rectangle<int>> boundsBeforeMaximiseAtStart (const juce::String& stored,
                                                                 juce::Rectangle<int> window,
                                                                 std::optional<juce::Point<int>> defaultSize,
                                                                 const std::vector<DisplayArea>& displays,
                                                                 const SizeTaken& sizeTaken);

/** The bounds the maximise button keeps, to give back, when it maximises a
    window at `window`: those, unless the window already takes the maximised
    size; then the default size centred as in `boundsBeforeMaximiseAtStart`
    (or `window` when `defaultSize` or the displays are unknown). */
juce::Rectangle<int> boundsToKeepAtMaximise (juce::Rectangle<int> window,
                                             std::optional<juce::Point<int>> defaultSize,
                                             const std::vector<DisplayArea>& displays,
                                             const SizeTaken& sizeTaken);
}
