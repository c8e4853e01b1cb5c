#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How large the synth editor opens and how far it may be resized, from the
    size the processor kept and from the screens' user areas. Pure functions,
    so the rule can be checked for any set of screens. */
namespace EditorSizeRule
{
inline constexpr int minimumWidth = 900;
inline constexpr int minimumHeight = 520;
inline constexpr int headerHeight = 40;

/** What the rule needs of the desktop's screens (user areas, in pixels). */
struct Screens
{
    int mainWidth = 0;     ///< the main screen's
    int largestWidth = 0;  ///< the largest of all screens'
    int largestHeight = 0; ///< the largest of all screens'
};

struct Limits
{
    int minWidth = minimumWidth, minHeight = minimumHeight, maxWidth = 0, maxHeight = 0;

    bool operator== (const Limits&) const = default;
};

/** The kept size (truncated) when a width is kept, else 90 % of the main
    screen's width up to 1920 pixels (40 % above) at a height of 0.445 times
    that width. Before the limits apply. */
juce::Point<int> initialSize (float keptWidth, float keptHeight, int mainWidth);

/** At least 900 x 520; at most `maxEditorWidth` and the widest screen wide,
    and the tallest screen or two mapping panels (6 % of that screen each),
    the panel and the header high, whichever is less. A maximum below the
    minimum is raised to it. */
Limits limits (const Screens& screens, int maxEditorWidth, int maxPanelHeight);

/** `size` brought within `limits`. */
juce::Point<int> constrain (juce::Point<int> size, const Limits& limits);

/** The size the editor opens at: the initial size within the limits. */
juce::Point<int> openingSize (float keptWidth, float keptHeight, const Screens& screens, int maxEditorWidth,
                              int maxPanelHeight);

/** The user areas of the desktop's screens now. */
Screens currentScreens();
} // namespace EditorSizeRule
