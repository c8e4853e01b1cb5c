#pragma once

#include <juce_graphics/juce_graphics.h>

// The skin's colours, faces and the few drawing steps every picture shares, so
// knobs, switches, keys and chrome read as one dark hardware panel.
namespace velmora::skin::look
{
inline const juce::Colour panel { 0xff2e2e2e };
inline const juce::Colour field { 0xff242424 };
inline const juce::Colour bandDark { 0xff3c3c3c };
inline const juce::Colour bandLight { 0xff464646 };
inline const juce::Colour dialog { 0xff484848 };
inline const juce::Colour recess { 0xff161616 };
inline const juce::Colour amber { 0xffffa700 };
inline const juce::Colour amberLight { 0xffffb608 };
inline const juce::Colour amberDim { 0xff5a4314 };
inline const juce::Colour text { 0xffd6d6d6 };
inline const juce::Colour caption { 0xffa8a8a8 };
inline const juce::Colour glyphOff { 0xff9a9a9a };
inline const juce::Colour lcdText { 0xffb7bfcf };

/** The embedded sans face (regular or bold) at a height in the picture's 1x units. */
juce::Font sans (float height, bool bold = true);

/** A raised plate: dark rim, vertical gradient face, a hairline highlight on top. */
void raisedPlate (juce::Graphics& g, juce::Rectangle<float> area, float corner,
                  juce::Colour top, juce::Colour bottom);

/** A soft amber halo behind a lit element. */
void glow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float spread);

/** Letter-spaced single-line text, centred in the area. */
void spacedText (juce::Graphics& g, const juce::String& words, juce::Rectangle<float> area,
                 const juce::Font& font, juce::Colour colour, float extraKerning = 0.08f,
                 juce::Justification justification = juce::Justification::centred);
} // namespace velmora::skin::look
