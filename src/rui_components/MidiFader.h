#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible value holder of every skinned control.

    It takes the mouse and keeps the value, range and style; the editor binds
    the parameter to it. It paints nothing and is not opaque, so the repaint a
    slider makes on a value change redraws the control's picture underneath. */
class MidiFader : public juce::Slider,
                  public juce::ChangeBroadcaster
{
public:
    MidiFader() = default;
    ~MidiFader() override = default;

    void paint (juce::Graphics&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiFader)
};
