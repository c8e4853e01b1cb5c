// x_shot <out.png> <x> <y> <w> <h> [<probe> ...]: copies the area (x, y, w, h)
// of the screen in $DISPLAY into a PNG file, so a test keeps a picture of what
// a user would have seen, and prints one line "<probe> RRGGBB" (hexadecimal)
// per probe, given relative to the area: "<px>,<py>" is the colour of that
// pixel, "<px>,<py>,<pw>,<ph>" the brightest colour in that rectangle.
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: x_shot <out.png> <x> <y> <w> <h> [<px>,<py> ...]\n");
        return 2;
    }

    const int x = std::atoi (argv[2]), y = std::atoi (argv[3]);
    const int w = std::atoi (argv[4]), h = std::atoi (argv[5]);
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr || w <= 0 || h <= 0)
    {
        std::fprintf (stderr, "x_shot: no display or an empty area\n");
        return 1;
    }

    XImage* grab = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);

    if (grab == nullptr)
    {
        std::fprintf (stderr, "x_shot: the area is not on the screen\n");
        XCloseDisplay (display);
        return 1;
    }

    // A 24-bit TrueColor screen (what Xvfb and desktops run): 8 bits a channel.
    juce::Image picture (juce::Image::RGB, w, h, false);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
            {
                const auto value = XGetPixel (grab, column, row);
                const juce::Colour colour ((juce::uint8) ((value >> 16) & 0xff),
                                           (juce::uint8) ((value >> 8) & 0xff),
                                           (juce::uint8) (value & 0xff));
                pixels.setPixelColour (column, row, colour);
            }
    }

    XDestroyImage (grab);
    XCloseDisplay (display);

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
    {
        std::fprintf (stderr, "x_shot: cannot write %s\n", argv[1]);
        return 1;
    }

    for (int i = 6; i < argc; ++i)
    {
        int px = -1, py = -1, pw = 1, ph = 1;
        const auto fields = std::sscanf (argv[i], "%d,%d,%d,%d", &px, &py, &pw, &ph);
        const juce::Rectangle<int> probe (px, py, pw, ph);

        if ((fields != 2 && fields != 4) || probe.isEmpty() || ! picture.getBounds().contains (probe))
        {
            std::fprintf (stderr, "x_shot: probe %s is outside the area\n", argv[i]);
            return 1;
        }

        auto brightest = picture.getPixelAt (px, py);

        for (int row = probe.getY(); row < probe.getBottom(); ++row)
            for (int column = probe.getX(); column < probe.getRight(); ++column)
                if (const auto c = picture.getPixelAt (column, row);
                    c.getRed() + c.getGreen() + c.getBlue() > brightest.getRed() + brightest.getGreen() + brightest.getBlue())
                    brightest = c;

        std::printf ("%s %s\n", argv[i], brightest.toDisplayString (false).toRawUTF8());
    }

    return 0;
}
