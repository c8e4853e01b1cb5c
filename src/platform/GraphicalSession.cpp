/*
 * Checks in order that DISPLAY is set, that libX11 loads, that both display functions are found
 * and that the display opens; the first check that fails returns its sentence, and an empty string
 * means a window can be shown.
 */
#include "platform/GraphicalSession.h"

#include <cstdlib>
#include <dlfcn.h>

namespace platform
{
juce::String whyNoWindowCanBeShown()
{
    const char* const variable = std::getenv ("DISPLAY");

    if (variable == nullptr || *variable == 0)
        return "DISPLAY is not set, so there is no screen to show a window on.";

    const auto displayName = juce::String::fromUTF8 (variable);

    // The library the window code loads, by the same name; it stays loaded.
    static void* const x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);

    // The handle is loaded once per process, so a failed load stays null for every later call as
    // well.
    if (x11 == nullptr)
        return "the X11 library (libX11.so.6) is not installed.";

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (x11, "XCloseDisplay"));

    if (openDisplay == nullptr || closeDisplay == nullptr)
        return "the X11 library (libX11.so.6) cannot be used.";

    // Opening a connection proves the display answers; it is closed again at once.
    auto* display = openDisplay (displayName.toRawUTF8());

    if (display == nullptr)
        return "the display \"" + displayName + "\" (DISPLAY) cannot be opened.";

    closeDisplay (display);
    return {};
}
}
