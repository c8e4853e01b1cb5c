#pragma once

#include <juce_core/juce_core.h>

/** Whether this process can show a window at all.

    The program draws through X11 (on a Wayland desktop, through its X11
    server). Started from a console, over ssh without X forwarding or from a
    service, there is no display to talk to; the program must then say so and
    end instead of waiting for a window that can never appear.
*/
namespace platform
{
/** Empty when the display named by $DISPLAY can be opened; otherwise a
    sentence saying what is missing. An empty or unset $DISPLAY is never
    replaced by a guess such as ":0". Opens and closes one connection to
    the display; message thread, before any window exists. */
juce::String whyNoWindowCanBeShown();
}
