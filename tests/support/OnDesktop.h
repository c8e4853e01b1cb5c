#pragma once

#include "rui_components/KeysRule.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** Puts `component` on the (virtual) display as a window of its own, so that
    it counts as showing: the framework gives the keyboard focus only to a
    showing component, and opening a text field for typing takes the focus.
    The window keeps the program's rule for the keys, as each of the
    program's windows does (KeysRule). It does not make the window the
    active one: `activateWindow` does. */
inline void showOnDesktop (juce::Component& component)
{
    KeysRule::keepOver (component);
    component.setVisible (true);
    component.addToDesktop (0);
}
} // namespace testsupport
