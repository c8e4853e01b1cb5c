/*
 * Resolves browser picture paths through the skin loader and gives every picture button the same
 * three-state setup.
 */
#include "preset_handling/browser/BrowserPictures.h"

#include "rui_components/Palette.h"
#include "rui_components/SkinPictures.h"

namespace browserpictures
{
juce::Image load (const juce::String& relativePath)
{
    return SkinPictures::loadFileWhenShown (SkinPictures::resolve (relativePath));
}

void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& down, bool keepProportions)
{
    const auto none = palette::clear;
    // The final 0.0f is the hit-test alpha threshold, so a click counts anywhere in the bounds,
    // even on transparent pixels.
    button.setImages (false, true, keepProportions, normal, 1.0f, none, over, 1.0f, none, down, 1.0f, none, 0.0f);
}

void setPictures (juce::ImageButton& button, const juce::String& normalPath, const juce::String& overPath,
                  const juce::String& downPath, bool keepProportions)
{
    setPictures (button, load (normalPath), load (overPath), load (downPath), keepProportions);
}
}
