#pragma once

#include "rui_components/ResizableImageBackgroundComp.h"

/** The layout control of one keyboard key (layout style
    "imageMidiKeyComponent", entries "key1" to "key61").

    It paints nothing; its placed bounds tell KRMidiKeyboardComp where the key
    is drawn and where it takes the mouse. Its two pictures are loaded by the
    control factory (first "*.png" of the entry's folder + name + "/100" and
    "/200"); placement and picture choice are the background holder's. */
class ResizableImageMidiKeyComp : public ResizableImageBackgroundComp
{
public:
    using ResizableImageBackgroundComp::ResizableImageBackgroundComp;
    ~ResizableImageMidiKeyComp() override = default;
};
