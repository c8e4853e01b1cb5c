/*
 * Draws the tooltip box in the box's own coordinates: a filled rounded rectangle, a one-pixel
 * outline and a text layout centred in the box.
 */
#include "plugincore/editor/KRTooltipWindowLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

namespace KRPluginCore
{
KRTooltipWindowLookAndFeel::KRTooltipWindowLookAndFeel()
    : tooltipFont (rui_components::KRFonts::getMyriadProBoldFont())
{
}

KRTooltipWindowLookAndFeel::~KRTooltipWindowLookAndFeel() = default;

void KRTooltipWindowLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto box = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (palette::tooltipBackground);
    g.fillRoundedRectangle (box, 5.0f);

    g.setColour (palette::black);
    // The half-pixel inset puts the 1-pixel stroke on whole pixels inside the bounds; jmax keeps a
    // box under 1 pixel from getting a negative size.
    g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (0.0f, box.getWidth() - 1.0f),
                            juce::jmax (0.0f, box.getHeight() - 1.0f), 5.0f, 1.0f);

    // Height and bold are set on the member font at every draw, before the text is appended with
    // it.
    tooltipFont.setHeight (13.0f);
    tooltipFont.setBold (true);

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, tooltipFont, palette::white);

    juce::TextLayout layout;
    // Lines wrap at 400 pixels with balanced lengths, and the layout is then centred in the whole
    // box.
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    layout.draw (g, box);
}
} // namespace KRPluginCore
