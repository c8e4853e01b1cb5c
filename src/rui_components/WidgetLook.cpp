/*
 * Sizing and drawing helpers shared by the dark skin's widgets: capped text heights, the pop-up
 * menu font, and a flat combo-box painter that takes its arrow from comboBoxArrow.
 */
#include "rui_components/WidgetLook.h"

#include "rui_components/KRFonts.h"

namespace rui_components::widgetlook
{
float fieldTextHeight (int componentHeight)
{
    // A 16-pixel field gives 12; from 19 pixels up the cap of 14 applies.
    return juce::jmin (0.75f * (float) componentHeight, 14.0f);
}

float buttonTextHeight (int buttonHeight)
{
    return juce::jmin (0.6f * (float) buttonHeight, 14.0f);
}

juce::Font popupMenuFont()
{
    return KRFonts::getMyriadProFont().withHeight (16.0f);
}

juce::Path comboBoxArrow (float width, float height)
{
    // The arrow is centred vertically: for a 100 x 25 box, top is 10 and the triangle is (86, 10),
    // (93, 10), (89.5, 15).
    const auto top = (height - 5.0f) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (width - 14.0f, top, width - 7.0f, top, width - 10.5f, top + 5.0f);
    return arrow;
}

void drawFlatComboBox (juce::Graphics& g, int width, int height, juce::ComboBox& box, juce::Colour fill)
{
    const auto w = (float) width, h = (float) height;
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 1.0f;

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.fillPath (comboBoxArrow (w, h));
}
}
