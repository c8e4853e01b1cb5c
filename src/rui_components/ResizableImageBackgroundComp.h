#pragma once

#include "rui_components/ResizableImageComponent.h"

/** A placed and scaled picture holder (layout style "imageBgComponent").

    It loads its 1x ("image") and 2x ("image2xPath") pictures at once, on the
    constructing thread, and only when both files exist. Each layout pass
    picks the set and rescales it; it paints nothing itself: its owner reads
    the placement, scale and pictures (the keyboard back panel gives the
    on-screen keyboard its bounds, the note-key holder scales the keys).
    Message thread only. */
class ResizableImageBackgroundComp : public ResizableImageComponent
{
public:
    /** `factory` may be null (holders made by a panel or the keyboard). */
    ResizableImageBackgroundComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageBackgroundComp() override = default;

    void paint (juce::Graphics&) override {}

    /** Base placement, then the picture of the set in use, rescaled. */
    void resized() override;

    juce::Image picture1x;
    juce::Image picture2x;

protected:
    /** The placement and picture choice shared with the keyboard key control. */
    void placeAndChoosePicture();
};
