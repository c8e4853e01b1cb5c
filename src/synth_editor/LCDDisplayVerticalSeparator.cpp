/*
 * Loads a numbered separator picture from the resources folder through the image cache, and draws
 * it right-aligned, vertically centred and scaled to fit.
 */
#include "synth_editor/LCDDisplayVerticalSeparator.h"

#include "folders/PluginUtilis.h"

LCDDisplayVerticalSeparator::LCDDisplayVerticalSeparator (const juce::String& name, int pictureNumber)
    : LCDDisplayChildComp (name)
{
    const auto folder = PluginUtilis::Singleton::getInstance().getResourcesDirectory().getChildFile ("Images/lcdDisplay");
    const auto file = folder.getChildFile (juce::String (pictureNumber) + ".png");

    // A missing file leaves `separatorImage` invalid, and `paint` then draws nothing.
    if (file.existsAsFile())
        separatorImage = juce::ImageCache::getFromFile (file);

    setInterceptsMouseClicks (false, false);
}

void LCDDisplayVerticalSeparator::paint (juce::Graphics& g)
{
    // A widget narrower than 2 pixels draws nothing.
    if (getWidth() < 2 || ! separatorImage.isValid())
        return;

    const auto pictureWidth = static_cast<float> (separatorImage.getWidth());
    const auto pictureHeight = static_cast<float> (separatorImage.getHeight());
    const auto s = juce::jmin (static_cast<float> (getWidth()) / pictureWidth,
                               static_cast<float> (getHeight()) / pictureHeight);

    // For a 5x51 widget and a 10x51 picture, s = min(0.5, 1) = 0.5, so the picture is drawn 5x25.5
    // at x 0 and y (51 - 25.5) / 2 = 12.75.
    g.drawImageTransformed (separatorImage,
                            juce::AffineTransform::scale (s).translated (static_cast<float> (getWidth()) - pictureWidth * s,
                                                                         (static_cast<float> (getHeight()) - pictureHeight * s) / 2.0f));
}
