#pragma once

#include "rui_components/ResizableImageBackgroundComp.h"

/** The layout control of one keyboard key (layout style
    "imageMidiKeyComponent", entries "key1" to "key61").

    It paints nothing; its placed bounds tell KRMidiKeyboardComp where the key
    is drawn and where it takes the mouse. Its pictures are the first "*.png"
    of the entry's folder + name + "/100" and "/200", each on its own (either
    may be missing); placement and picture choice are the background
    holder's. */
class ResizableImageMidiKeyComp : public ResizableImageBackgroundComp
{
public:
    ResizableImageMidiKeyComp (const juce::String& name, GuiXmlParser& parser, GuiFactory* factory);
    ~ResizableImageMidiKeyComp() override = default;

    juce::File pictureFile (int frame, bool twoX) const override;

protected:
    /** Decoded at once: the keyboard draws the keys' pictures. */
    juce::Image holdPicture (bool twoX) override;

private:
    juce::File folder1x, folder2x;
};
