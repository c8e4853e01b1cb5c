#pragma once

#include "rui_components/KRImageButton.h"

/** Pieces of drawn window chrome that the main window's and the dialogs'
    look-and-feels share. Message thread only. */
namespace rui_components::titlebar
{
/** The corner resizer's grip: three pairs of diagonal lines (light grey
    0xffd3d3d3 with a dark grey 0xff555555 twin beside it), each
    min(w, h) x 0.075 thick, running to just past the bottom-right corner. */
void drawCornerGrip (juce::Graphics& g, int w, int h);

/** A title-bar button (empty name) showing the picture `normalPath` and,
    under the pointer and while pressed, `hoverPath` (a separate copy for
    the pressed state). Both paths are below the resources folder and read
    afresh, without the image cache; a missing picture leaves that state
    empty but the button still works. Pictures are rescaled with the
    button, keeping proportions; the caller owns the button. */
KRImageButton* makePictureButton (const juce::String& normalPath, const juce::String& hoverPath);
}
