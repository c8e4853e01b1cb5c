#pragma once

#include "rui_components/ResizableImageSequenceComp.h"

/** The skinned fader or wheel (layout style "imageFader"): a picture sequence
    on a vertical slider, without a mapping overlay. */
class ResizableImageFaderComp final : public ResizableImageSequenceComp
{
public:
    using ResizableImageSequenceComp::ResizableImageSequenceComp;
};
