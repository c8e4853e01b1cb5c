#include "plugincore/editor/NumberBox.h"

#include "rui_components/KeysRule.h"
#include "rui_components/Palette.h"

NumberBox::NumberBox()
{
    setSliderStyle (juce::Slider::LinearBarVertical);
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (500);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 32);

    setColour (juce::Slider::trackColourId, palette::clear);
    setColour (juce::Slider::textBoxOutlineColourId, palette::clear);
    setColour (juce::Slider::textBoxTextColourId, palette::numberBoxText);
    setColour (juce::Slider::thumbColourId, palette::numberBoxThumb);

    setLookAndFeel (&lookAndFeel);

    // The box itself holds the keys, framed; its value field only while it
    // is typed into.
    setWantsKeyboardFocus (true);
    KeysRule::letHold (*this);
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

void NumberBox::paintOverChildren (juce::Graphics& g)
{
    if (! hasKeyboardFocus (true))
        return;

    g.setColour (palette::numberBoxText);
    g.drawRect (getLocalBounds(), 2);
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
