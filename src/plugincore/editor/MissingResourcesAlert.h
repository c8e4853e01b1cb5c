#pragma once

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** What the box says: the folder the resources were looked for in (the
    folder locator's), and the command that puts them there. */
juce::String missingResourcesMessage();

/** Tells the user that the resources folder (pictures, presets) was not
    found, in an asynchronous warning box titled "Halvorn: ALERT!" with
    `missingResourcesMessage()` and the single button "Cancel"; the program
    goes on without its pictures.

    At most one such box is open at a time, however many editor parts find
    the resources missing; nothing is shown while there is no display.
    Returns whether a box was opened. Message thread. */
bool showMissingResourcesAlert();
} // namespace KRPluginCore
