#include "rui_components/TitleBarParts.h"

#include "rui_components/Palette.h"
#include "rui_components/SkinPictures.h"

namespace rui_components::titlebar
{
void drawCornerGrip (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    const auto t = juce::jmin (w, h) * 0.075f;

    for (float i : { 0.0f, 0.3f, 0.6f })
    {
        g.setColour (palette::titleButtonLight);
        g.drawLine (w * i, h + 1.0f, w + 1.0f, h * i, t);
        g.setColour (palette::titleButtonDark);
        g.drawLine (w * i + t, h + 1.0f, w + 1.0f, h * i + t, t);
    }
}

KRImageButton* makePictureButton (const juce::String& normalPath, const juce::String& hoverPath)
{
    // Decoded afresh, not through the image cache: the buttons are made once
    // per window, and the cache would hold the pictures on after the window.
    const auto normal = SkinPictures::decodeFile (SkinPictures::resolve (normalPath));
    const auto hover = SkinPictures::decodeFile (SkinPictures::resolve (hoverPath));
    const juce::Colour noOverlay (0x00000000);

    auto* button = new KRImageButton ({});
    button->setImages (false, true, true,
                       normal, 1.0f, noOverlay,
                       hover, 1.0f, noOverlay,
                       hover.createCopy(), 1.0f, noOverlay,
                       0.0f);
    return button;
}
}
