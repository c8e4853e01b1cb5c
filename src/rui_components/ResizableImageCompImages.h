#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

/** The picture sets of one skinned control, and the value type of the control
    factory's picture cache. Frame indices start at 0; what a frame is depends
    on the control (the n-th picture of a knob sequence, or one of a button's
    four state pictures). juce::Image shares its pixels, so copies are cheap. */
struct ResizableImageCompImages
{
    std::map<int, juce::Image> images1x;
    std::map<int, juce::Image> images2x;
};
