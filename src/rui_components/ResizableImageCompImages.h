#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <set>

/** The picture sets of one skinned control, and the value type of the control
    factory's picture cache. Frame indices start at 0; what a frame is depends
    on the control (the n-th picture of a knob sequence, or one of a button's
    four state pictures). juce::Image shares its pixels, so copies are cheap.

    Pictures are decoded when they are first shown, so the two maps hold only
    what has been decoded so far (a frame decoded without a picture, because
    its file is missing, is held as a null picture). `frames` lists the frames
    there are pictures for, decoded or not. */
struct ResizableImageCompImages
{
    std::map<int, juce::Image> images1x;
    std::map<int, juce::Image> images2x;

    std::set<int> frames;
    /** `frames` has been worked out from the files (once per control name). */
    bool catalogued = false;

    std::map<int, juce::Image>& pictures (bool twoX) { return twoX ? images2x : images1x; }
    const std::map<int, juce::Image>& pictures (bool twoX) const { return twoX ? images2x : images1x; }
};
