#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** A mouse event of the main mouse source at `position` in `component`, with
    the given buttons (left by default; none for a hover or a wheel turn),
    for calling a component's mouse handlers directly. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

/** A left-button drag event in `component`: pressed at `from`, now at `to`. */
inline juce::MouseEvent mouseDragEvent (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), to, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, from, now, 1, true };
}
} // namespace testsupport
