#include "standalone_plugin/KRDefaultLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"
#include "rui_components/WidgetLook.h"

namespace look = rui_components::widgetlook;

KRDefaultLookAndFeel::KRDefaultLookAndFeel()
    : font (rui_components::KRFonts::getMyriadProFont())
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (fieldColour));
    setColour (juce::TextEditor::highlightColourId, palette::textHighlight);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (fieldColour));
    setColour (juce::PopupMenu::backgroundColourId, palette::black);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::popupHighlight);
}

juce::Font KRDefaultLookAndFeel::withHeight (float height)
{
    font.setHeight (height);
    return font;
}

juce::Font KRDefaultLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return withHeight (look::buttonTextHeight (buttonHeight));
}

juce::Font KRDefaultLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return withHeight (look::fieldTextHeight (box.getHeight()));
}

juce::Font KRDefaultLookAndFeel::getLabelFont (juce::Label& label)
{
    // A label attached to a component (the selector's captions) is sized by
    // the framework from this font before it stands beside its component,
    // while it may still be 0 high: it takes the text size of the component
    // it names, which is its height beside it.
    const auto* named = label.getAttachedComponent();
    return withHeight (look::fieldTextHeight (named != nullptr ? named->getHeight() : label.getHeight()));
}

juce::Font KRDefaultLookAndFeel::getPopupMenuFont()
{
    return look::popupMenuFont();
}

void KRDefaultLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // The panel's own field colour, whatever the box was given.
    look::drawFlatComboBox (g, width, height, box, juce::Colour (fieldColour));
}
