#include "plugincore/editor/NumberBox.h"

NumberBox::NumberBox()
{
    setSliderStyle (juce::Slider::LinearBarVertical);
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (500);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);

    setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxTextColourId, juce::Colours::whitesmoke);
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff324a76));

    setLookAndFeel (&lookAndFeel);
}

NumberBox::~NumberBox()
{
    setLookAndFeel (nullptr);
}

void NumberBox::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    grabKeyboardFocus();
}

void NumberBox::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    // A value being typed keeps its editor's focus; otherwise the keys go
    // back to the rest of the editor. Moving onto the box's own value field
    // is no leaving.
    if (hasKeyboardFocus (false) && ! isMouseOver (true))
        giveAwayKeyboardFocus();
}

bool NumberBox::keyPressed (const juce::KeyPress& key)
{
    const auto up = key.isKeyCode (juce::KeyPress::upKey);

    if (up || key.isKeyCode (juce::KeyPress::downKey))
    {
        const auto step = static_cast<float> (getMaximum() - getMinimum()) / 100.0f;
        const ScopedDragNotification drag (*this);
        setValue (getValue() + (up ? step : -step), juce::sendNotificationSync);
    }

    return true;
}
