#pragma once

#include "rui_components/ResizableImageComponent.h"

/** A placed and scaled picture holder (layout style "imageBgComponent").

    It has a 1x ("image") and a 2x ("image2xPath") picture, only when both
    files exist. Each layout pass picks the set, decodes its picture at once
    on the message thread when it is not yet held (the factory's cache keeps
    it for later editors), lets go of the other and rescales the one in use;
    it paints nothing itself: its owner reads the placement, scale and
    pictures (the keyboard back panel gives the on-screen keyboard its
    bounds, the note-key holder scales the keys). Its pictures are decoded
    only if something draws them: their sizes place the holder. Message
    thread only. */
class ResizableImageBackgroundComp : public ResizableImageComponent
{
public:
    /** `factory` may be null (holders made by a panel or the keyboard). */
    ResizableImageBackgroundComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageBackgroundComp() override = default;

    void paint (juce::Graphics&) override {}

    /** Base placement, then the picture of the set in use, rescaled. */
    void resized() override;

    /** The entry's "image" file, or its "image2xPath" file for the 2x set. */
    juce::File pictureFile (int frame, bool twoX) const override;

    /** The picture of each set while that set is in use; null otherwise. */
    juce::Image picture1x;
    juce::Image picture2x;

protected:
    /** The placement and picture choice shared with the keyboard key control. */
    void placeAndChoosePicture();

    /** The set's picture, held from now on: one decoded when first drawn. */
    virtual juce::Image holdPicture (bool twoX);

    juce::File file1x, file2x;
};
