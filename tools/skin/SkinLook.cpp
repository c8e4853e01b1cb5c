/*
 * Shared drawing helpers for the skin pictures: fonts from two embedded faces, a bevelled plate, a
 * radial halo, and a caption writer that narrows text until it fits its box.
 */
#include "SkinLook.h"

#include "RuiCompsBinaryData.h"

namespace velmora::skin::look
{
// Both typefaces are created on the first call and kept for the whole run; bold defaults to true,
// so callers get the heavy face unless they ask for the regular one.
juce::Font sans (float height, bool bold)
{
    // Made once; the painter runs on one thread.
    static const auto regular = juce::Typeface::createSystemTypefaceFor (RuiCompsBinaryData::SansRegular_otf,
                                                                        (size_t) RuiCompsBinaryData::SansRegular_otfSize);
    static const auto heavy = juce::Typeface::createSystemTypefaceFor (RuiCompsBinaryData::SansBold_otf,
                                                                      (size_t) RuiCompsBinaryData::SansBold_otfSize);
    return juce::Font (bold ? heavy : regular).withHeight (height);
}

// The whole area is filled with the recess colour and the face is inset 1 px, leaving a 1 px dark
// rim. The face corner shrinks by 1, clamped at 0, so the two outlines stay concentric.
void raisedPlate (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top, juce::Colour bottom)
{
    g.setColour (recess);
    g.fillRoundedRectangle (area, corner);

    auto face = area.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (top, face.getX(), face.getY(), bottom, face.getX(), face.getBottom(), false));
    g.fillRoundedRectangle (face, juce::jmax (0.0f, corner - 1.0f));

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    // The highlight stops `corner` pixels short of each end so it does not run into the rounded
    // corners.
    g.drawLine (face.getX() + corner, face.getY() + 0.5f, face.getRight() - corner, face.getY() + 0.5f, 0.6f);
}

void glow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float spread)
{
    const auto centre = area.getCentre();
    // The radius is half the larger side plus the spread. For example, a 20 x 10 area with spread
    // 6 gives radius 16, a 32 px circle fading radially from 45 % opacity at the centre to clear
    // at its edge.
    const float radius = juce::jmax (area.getWidth(), area.getHeight()) * 0.5f + spread;
    juce::ColourGradient halo (colour.withAlpha (0.45f), centre.x, centre.y,
                               colour.withAlpha (0.0f), centre.x + radius, centre.y, true);
    g.setGradientFill (halo);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void spacedText (juce::Graphics& g, const juce::String& words, juce::Rectangle<float> area, const juce::Font& font,
                 juce::Colour colour, float extraKerning, juce::Justification justification)
{
    // A caption that does not fit its area is drawn narrower rather than cut
    // off with an ellipsis: first without the extra spacing, then squeezed.
    auto spaced = font.withExtraKerningFactor (extraKerning);
    if (spaced.getStringWidthFloat (words) > area.getWidth())
        spaced = font;

    const auto width = spaced.getStringWidthFloat (words);
    // Example: for a 50 px area where the spaced text measures 60 and the plain text 55, the
    // spacing is dropped and the plain font is scaled horizontally by 50 / 55, about 0.91.
    if (width > area.getWidth() && width > 0.0f)
        spaced = spaced.withHorizontalScale (area.getWidth() / width);

    g.setColour (colour);
    g.setFont (spaced);
    g.drawText (words, area, justification, false);
}
} // namespace velmora::skin::look
