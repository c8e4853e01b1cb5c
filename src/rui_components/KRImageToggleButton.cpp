/*
 * Picks one of six stored pictures from the toggle state and the mouse state. Clicking flips the
 * toggle because the constructor enables that.
 */
#include "rui_components/KRImageToggleButton.h"

namespace rui_components
{
KRImageToggleButton::KRImageToggleButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
    setClickingTogglesState (true);
}

juce::Image KRImageToggleButton::getCurrentImage() const
{
    const auto on = getToggleState();

    // clang-format off
    switch (getState())
    {
        case buttonDown:  return on ? downImageOn : downImage;
        case buttonOver:  return on ? overImageOn : overImage;
        case buttonNormal:
        // Any state other than down or over shows the normal picture for the current toggle state.
        default:          return on ? normalImageOn : normalImage;
    }
    // clang-format on
}
}
