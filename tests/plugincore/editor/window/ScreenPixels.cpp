/*
 * Copies what the X server shows in a screen rectangle into a new RGB juce::Image, reading the
 * root window through a display connection opened and closed within the call, and returns a null
 * image for an empty area, no display or a failed grab.
 */
#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace editortest
{
juce::Image screenPixels (juce::Rectangle<int> screenArea)
{
    if (screenArea.isEmpty())
        return {};

    // A private connection per call keeps the grab independent of the framework's own X connection
    // and its lock.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    juce::Image pixels;

    // The grab is taken from the root window, so screen coordinates are used as they stand and
    // whatever window is on top at that spot is what gets copied.
    if (auto* grab = XGetImage (display, DefaultRootWindow (display), screenArea.getX(), screenArea.getY(),
                                (unsigned) screenArea.getWidth(), (unsigned) screenArea.getHeight(), AllPlanes, ZPixmap))
    {
        pixels = juce::Image (juce::Image::RGB, screenArea.getWidth(), screenArea.getHeight(), false);
        const juce::Image::BitmapData out (pixels, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < screenArea.getHeight(); ++y)
            for (int x = 0; x < screenArea.getWidth(); ++x)
            {
                const auto p = XGetPixel (grab, x, y);
                // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so a
                // pixel value of 0x336699 becomes the colour (0x33, 0x66, 0x99).
                out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
            }

        XDestroyImage (grab);
    }

    XCloseDisplay (display);
    return pixels;
}
} // namespace editortest
