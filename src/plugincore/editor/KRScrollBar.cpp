/*
 * Paints a scroll bar as nothing but a rounded thumb, whose rectangle comes from the static
 * thumbArea, so the geometry can be computed without a graphics context.
 */
#include "plugincore/editor/KRScrollBar.h"

void KRScrollBar::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                 bool)
{
    // Both colours share the same low alpha; only the shade changes while the mouse is over the
    // bar.
    g.setColour (juce::Colour (isMouseOver ? 0x40e4e4e4u : 0x40dededeu));
    g.fillRoundedRectangle (thumbArea (x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize), 4.0f);
}

juce::Rectangle<float> KRScrollBar::thumbArea (int x, int y, int width, int height, bool isScrollbarVertical,
                                               int thumbStartPosition, int thumbSize)
{
    // Example: vertical, x 0, width 8, thumb start 20, size 50 gives (1, 21, 6, 48); a width of 1
    // counts as 2 and gives a zero-wide thumb instead of a negative one.
    if (isScrollbarVertical)
        return { (float) (x + 1), (float) (thumbStartPosition + 1),
                 (float) (juce::jmax (width, 2) - 2), (float) (juce::jmax (thumbSize, 2) - 2) };

    return { (float) (thumbStartPosition + 1), (float) (y + 1),
             (float) (juce::jmax (thumbSize, 2) - 2), (float) (juce::jmax (height, 2) - 2) };
}
