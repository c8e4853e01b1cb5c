#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** Puts `component` on the (virtual) display as a window of its own, so that
    it counts as showing: the framework gives the keyboard focus only to a
    showing component, and opening a text field for typing takes the focus.
    It does not make the window the active one: `activateWindow` does. */
inline void showOnDesktop (juce::Component& component)
{
    component.setVisible (true);
    component.addToDesktop (0);
}
} // namespace testsupport
