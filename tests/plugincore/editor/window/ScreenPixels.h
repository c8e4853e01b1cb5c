#pragma once

#include <juce_graphics/juce_graphics.h>

namespace editortest
{
/** What the X server shows in `screenArea` now: the pixels the program's
    paints last put there, as a user sees them (not a fresh paint of the
    components). Null when there is no display or the area is not on the
    screen. Wait until the window has come to rest first. */
juce::Image screenPixels (juce::Rectangle<int> screenArea);
} // namespace editortest
