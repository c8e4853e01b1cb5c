/*
 * Sets up the picture button and takes over its release: a release on a button that is on is
 * handled here and turns it off with a notification, and any other release goes to ImageButton.
 */
#include "plugincore/editor/MacroButtonComp.h"

#include "rui_components/Palette.h"

#include <VelmoraSkinPictures.h>

MacroButtonComp::MacroButtonComp()
{
    setClickingTogglesState (true);
    setButtonType (mapButtonType);
}

void MacroButtonComp::setButtonType (ButtonType type)
{
    if (type != showToggleType && type != mapButtonType)
        return;

    // Both types get the same three plates; the hovered plate is drawn at 80% opacity.
    const auto picture = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };
    using namespace VelmoraSkinPictures;

    setImages (false, true, true,
               picture (MapNormal_png, MapNormal_pngSize), 1.0f, palette::clear,
               picture (MapOver_png, MapOver_pngSize), 0.8f, palette::clear,
               picture (MapOn_png, MapOn_pngSize), 1.0f, palette::clear, 0.0f);
    setClickingTogglesState (type == showToggleType);
}

void MacroButtonComp::mouseUp (const juce::MouseEvent& e)
{
    if (getToggleState() && getRadioGroupId() >= 0)
    {
        // The framework's release would have ended the pressed look.
        setState (isMouseOver() ? buttonOver : buttonNormal);
        // With sendNotification the button runs its click action, so its listeners see the
        // switch-off.
        setToggleState (false, juce::sendNotification);
        return;
    }

    juce::ImageButton::mouseUp (e);
}

void MacroButtonComp::paint (juce::Graphics& g)
{
    // Button::paint passes the current hover and press state to paintButton, which draws the
    // matching plate.
    juce::Button::paint (g);
}
