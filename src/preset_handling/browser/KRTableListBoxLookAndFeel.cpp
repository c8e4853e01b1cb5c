/*
 * Draws the preset table's column titles: a highlight behind the column under the mouse, a sort
 * triangle at the right end of the sorted column, and the title in the bold face. The face is read
 * once in the constructor and copied for each paint.
 */
#include "preset_handling/browser/KRTableListBoxLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

KRTableListBoxLookAndFeel::KRTableListBoxLookAndFeel()
    : headerFont (rui_components::KRFonts::getMyriadProBoldFont())
{
}

void KRTableListBoxLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                       const juce::String& columnName, int, int width, int height,
                                                       bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);

    // A pressed column gets the full highlight and a hovered one 62.5 percent of its alpha;
    // otherwise the header's own background shows.
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    juce::Rectangle<int> area (4, 0, juce::jmax (width, 8) - 8, height);

    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        juce::Path triangle;
        // A unit triangle whose tip is above its base when sorted forwards and below it when
        // sorted backwards. It is scaled into a strip half the header's height wide, cut from the
        // text area's right end, so the title never runs under it.
        triangle.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);

        g.setColour (palette::sortArrow);
        g.fillPath (triangle, triangle.getTransformToScaleToFit (area.removeFromRight (height / 2).reduced (2).toFloat(), true));
    }

    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    auto font = headerFont;
    font.setHeight ((float) height * 0.5f);
    // The bold face already carries the bold style; setting it again would
    // make the framework look the family up by name and lose the face.
    if (! font.isBold())
        font.setBold (true);
    g.setFont (font);
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}
