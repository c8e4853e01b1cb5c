#pragma once

namespace KRPluginCore
{
/** Tells the user that the resources folder (pictures, presets) was not
    found, in an asynchronous warning box titled "Halvorn: ALERT!" with the
    single button "Cancel"; the program goes on without its pictures.

    At most one such box is open at a time, however many editor parts find
    the resources missing; nothing is shown while there is no display.
    Returns whether a box was opened. Message thread. */
bool showMissingResourcesAlert();
} // namespace KRPluginCore
