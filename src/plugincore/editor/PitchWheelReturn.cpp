#include "plugincore/editor/PitchWheelReturn.h"

#include <memory>
#include <utility>

void installPitchWheelReturn (juce::Slider& slider)
{
    // A drag that the mouse began is the only one that holds a button down
    // when it starts; wheel steps and key presses start theirs without one.
    auto pressed = std::make_shared<bool> (false);

    slider.onDragStart = [&slider, pressed] { *pressed = slider.isMouseButtonDown(); };

    slider.onDragEnd = [&slider, pressed] {
        if (std::exchange (*pressed, false))
            slider.setValue ((slider.getMinimum() + slider.getMaximum()) * 0.5, juce::sendNotificationSync);
    };
}
