#pragma once

#include "rui_components/ResizableImageSequenceComp.h"

/** The skinned knob (layout style "imageSlider"): a picture sequence on a
    rotary slider; the main component gives it a mapping overlay. */
class ResizableImageKnobComp final : public ResizableImageSequenceComp
{
public:
    using ResizableImageSequenceComp::ResizableImageSequenceComp;
};
