#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A toggle button holding one picture per combination of toggle state
    (off, on) and mouse state (normal, over, down). Clicking toggles it. */
class KRImageToggleButton : public juce::Button
{
public:
    explicit KRImageToggleButton (const juce::String& buttonName);
    ~KRImageToggleButton() override = default;

    /** The picture for the button's current mouse and toggle state. */
    juce::Image getCurrentImage() const;

    juce::Image normalImage;
    juce::Image overImage;
    juce::Image downImage;
    juce::Image normalImageOn;
    juce::Image overImageOn;
    juce::Image downImageOn;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRImageToggleButton)
};
}
