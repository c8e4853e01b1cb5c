#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes a pitch-wheel slider spring back to the centre of its range
    (minimum + maximum) / 2 when the mouse lets go of it, telling its
    listeners at once, so the bound parameter follows before the next block.

    Only the end of a mouse press springs back: a mouse-wheel step, a key
    press or a double-click also end a "drag" of the slider, but leave the
    wheel where they put it. Installing again replaces the earlier callbacks.
    Message thread. */
void installPitchWheelReturn (juce::Slider& slider);
