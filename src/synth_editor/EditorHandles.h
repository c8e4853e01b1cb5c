#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the display's two drag editors (the envelope and the pitch envelope)
    share about their square handles. */
namespace EditorHandles
{
/** Half the side of a handle's square: a press strictly within this many
        pixels of a handle on both axes grabs it. */
inline constexpr float reach = 5.0f;

inline bool isWithinReach (juce::Point<float> handle, juce::Point<float> mouse)
{
    return std::abs (mouse.x - handle.x) < reach && std::abs (mouse.y - handle.y) < reach;
}

/** Whether the pointing-hand cursor shows over `handle`. */
inline bool isUnderCursor (juce::Point<float> handle, juce::Point<float> mouse)
{
    return handle.x - reach <= mouse.x && mouse.x < handle.x + reach
        && handle.y - reach <= mouse.y && mouse.y < handle.y + reach;
}

/** `value` limited to lower..upper; an upper bound below the lower one (an
        editor too small for its margins) collapses onto the lower one. */
inline float clampTo (float value, float lower, float upper)
{
    return juce::jlimit (lower, juce::jmax (lower, upper), value);
}

/** Draws the handle's square outline, filled when it is the selected one. */
inline void draw (juce::Graphics& g, juce::Point<float> handle, bool selected)
{
    const auto square = juce::Rectangle<float> (2.0f * reach, 2.0f * reach).withCentre (handle);
    g.drawRect (square, 1.0f);
    if (selected)
        g.fillRect (square);
}

/** The movement of a drag since its previous event, in whole pixels. */
class DragSteps
{
public:
    juce::Point<float> next (const juce::MouseEvent& e)
    {
        const auto offset = e.getOffsetFromDragStart();
        const auto step = offset - last;
        last = offset;
        return step.toFloat();
    }

    /** A new drag starts (at a press or a release). */
    void reset() { last = {}; }

private:
    juce::Point<int> last;
};
}
