/*
 * Paints a toggle button from colour, picture and font arrays indexed by its toggle state.
 * paintButton fills and outlines the bounds, draws the text in the area textArea gives, moved
 * right past the state's picture, then draws that picture vertically centred at pictureX.
 * backgroundFor and textColourFor halve the alpha while the button is disabled.
 */
#include "rui_components/KRTextButton.h"

#include "rui_components/KRFonts.h"

KRTextButton::KRTextButton (const juce::String& buttonName, const juce::String& toolTip)
    : juce::TextButton (buttonName, toolTip),
      font (rui_components::KRFonts::getMyriadProFont())
{
    // "Regular" is the embedded face's own style, so this keeps the face; a
    // different style would make the framework look the family up by name.
    font.setTypefaceStyle (styleName);
    font.setHeight (12.0f);
    setClickingTogglesState (true);
}

KRTextButton::~KRTextButton() = default;

juce::Colour KRTextButton::backgroundFor (int state, bool highlighted, bool down) const
{
    // `state` indexes the two-element arrays, so it must be 0 or 1; saturation rises to 1.3x while
    // the button or a child has keyboard focus and drops to 0.9x otherwise.
    auto colour = backgroundColours[(size_t) state]
                      .withMultipliedSaturation (hasKeyboardFocus (true) ? 1.3f : 0.9f)
                      .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);

    // A press contrasts more strongly (0.2) than a hover (0.05).
    if (down)
        return colour.contrasting (0.2f);

    return highlighted ? colour.contrasting (0.05f) : colour;
}

juce::Colour KRTextButton::textColourFor (int state) const
{
    // The on-state text colour is not dimmed when disabled.
    if (state == 1)
        return textColours[1];

    return textColours[0].withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
}

juce::Rectangle<int> KRTextButton::textArea (int w, int h, int pictureOffset) const
{
    // For h = 20: roundToInt (6.0) = 6, capped at 4, so the area starts at y = 6 and is 12 high.
    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.3f));
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontIndent = (float) juce::roundToInt (font.getHeight() * 0.6f);
    // An edge joined to a neighbour uses a quarter of the corner size instead of half. For 80 x 20
    // with a 12 px font: corner 10, fontIndent 7, left = min (7, 2 + 5) = 7.
    const auto leftIndent = juce::jmin (fontIndent, 2.0f + (float) cornerSize / (isConnectedOnLeft() ? 4.0f : 2.0f));
    const auto rightIndent = juce::jmin (fontIndent, 2.0f + (float) cornerSize / (isConnectedOnRight() ? 4.0f : 2.0f));

    const auto x = (int) ((float) pictureOffset + leftIndent);
    return { x, yIndent + 2, w - x - (int) rightIndent, h - 2 * yIndent };
}

void KRTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto state = getToggleState() ? 1 : 0;
    const auto bounds = getLocalBounds();

    g.setColour (backgroundFor (state, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));
    g.fillRect (bounds);
    g.setColour (outlineColours[(size_t) state]);
    g.drawRect (bounds, 1);

    const auto& picture = pictures[(size_t) state];
    // The text is pushed past the picture's width plus a 10 px gap.
    const auto pictureOffset = picture.isValid() ? picture.getWidth() + 10 : 0;

    g.setFont (font);
    g.setColour (textColourFor (state));

    // No text is drawn when the picture and indents leave the area no width.
    if (const auto area = textArea (getWidth(), getHeight(), pictureOffset); area.getWidth() > 0)
        g.drawFittedText (getButtonText(), area, juce::Justification (justification), 2);

    if (picture.isValid())
        g.drawImageAt (picture, pictureX, (int) ((float) (getHeight() - picture.getHeight()) * 0.5f));
}
