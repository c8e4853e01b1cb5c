/*
 * Paints the browser's two kinds of toggle chip through one shared function. Item picks its fill
 * and text colours from its toggle state, keyboard focus and enabled state. SearchItem paints
 * fixed per-state colours around its text plus the removal mark. Both start in the regular sans
 * face at height 12 and toggle on each click.
 */
#include "preset_handling/browser/OptionChips.h"

#include "rui_components/KRFonts.h"

namespace
{
juce::Font chipFont()
{
    auto font = rui_components::KRFonts::getMyriadProFont();
    // The embedded face's own style, so the face is kept.
    font.setTypefaceStyle ("Regular");
    font.setHeight (12.0f);
    return font;
}

/** The drawing both chips share: a rounded fill and outline, then the
        text inset like a framework text button's, at most two lines. */
void paintChip (juce::Graphics& g, const juce::Button& chip, juce::Colour fill, juce::Colour outline,
                juce::Colour textColour, const juce::Font& font, const juce::String& text,
                juce::Justification justification)
{
    // Half a pixel in, so the 1-pixel outline, centred on the edge, stays inside the chip; the
    // next line keeps a tiny chip's size from going negative.
    auto bounds = chip.getLocalBounds().toFloat().reduced (0.5f);
    bounds.setSize (juce::jmax (0.0f, bounds.getWidth()), juce::jmax (0.0f, bounds.getHeight()));

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds, 2.0f, 1.0f);

    // Both indents are capped at 4. A 20-high chip gives 6, so 4 is used above and below, while a
    // 10-high chip gives 3; a 12-high font gives a side indent of 7, so 4.
    const int yIndent = juce::jmin (4, juce::roundToInt ((float) chip.getHeight() * 0.3f));
    const int sideIndent = juce::jmin (4, juce::roundToInt (font.getHeight() * 0.6f));
    const int textWidth = chip.getWidth() - 2 * sideIndent;

    // Too narrow for any text, so only the frame is drawn.
    if (textWidth <= 0)
        return;

    g.setFont (font);
    g.setColour (textColour);
    g.drawFittedText (text, sideIndent, yIndent, textWidth, chip.getHeight() - 2 * yIndent, justification, 2);
}
}

//==============================================================================
Item::Item (const juce::String& optionText, const juce::String& tooltip)
    : juce::TextButton (optionText, tooltip),
      font (chipFont())
{
    setClickingTogglesState (true);
}

Item::~Item() = default;

int Item::textWidth (const juce::Font& measuringFont, const juce::String& shown)
{
    // Rounded up, so a chip sized to this never cuts off the last fraction of a pixel.
    return (int) std::ceil (measuringFont.getStringWidthFloat (shown));
}

void Item::paintButton (juce::Graphics& g, bool, bool)
{
    const auto state = (size_t) (getToggleState() ? 1 : 0);
    // Saturation rises while the chip or a child has keyboard focus and falls otherwise, and a
    // disabled chip's fill is half as opaque. The default fills are clear, so this shows only with
    // colours an owner sets.
    const auto fill = backgroundColours[state]
                          .withMultipliedSaturation (hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
    // Only the off text dims when disabled; the on text keeps its full colour.
    const auto textColour = state == 1 ? textColours[1] : textColours[0].withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);

    paintChip (g, *this, fill, outlineColours[state], textColour, font, getButtonText(), justification);
}

//==============================================================================
SearchItem::SearchItem (const juce::String& optionText, const juce::String& tooltip)
    : juce::TextButton (optionText, tooltip),
      font (chipFont())
{
    setClickingTogglesState (true);
}

SearchItem::~SearchItem() = default;

void SearchItem::paintButton (juce::Graphics& g, bool, bool)
{
    const auto state = (size_t) (getToggleState() ? 1 : 0);
    paintChip (g, *this, backgroundColours[state], outlineColours[state], textColours[state], font, shownText(),
               juce::Justification::centredLeft);
}
