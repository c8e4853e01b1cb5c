#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes a pitch-wheel slider spring back to the centre of its range
    (minimum + maximum) / 2 at every end of a "drag" the slider reports,
    telling its listeners at once, so the bound parameter follows before the
    next block: a mouse press let go, a mouse-wheel step, a double-click. No
    note is left bent by a gesture that has ended. Installing again replaces
    the earlier callback. Message thread. */
void installPitchWheelReturn (juce::Slider& slider);
