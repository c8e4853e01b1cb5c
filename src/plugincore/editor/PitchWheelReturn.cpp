/*
 * Makes a slider spring back to its midpoint at each drag end; a range of -1 to 1 returns to 0.
 */
#include "plugincore/editor/PitchWheelReturn.h"

void installPitchWheelReturn (juce::Slider& slider)
{
    slider.onDragEnd = [&slider] { slider.setValue ((slider.getMinimum() + slider.getMaximum()) * 0.5, juce::sendNotificationSync); };
}
