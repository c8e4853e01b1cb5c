// x_shot <out.png> <x> <y> <w> <h> [<probe> ...]: copies the area (x, y, w, h)
// of the screen in $DISPLAY into a PNG file, so a test keeps a picture of what
// a user would have seen, and prints one line "<probe> RRGGBB" (hexadecimal)
// per probe, given relative to the area: "<px>,<py>" is the colour of that
// pixel, "<px>,<py>,<pw>,<ph>" the brightest colour in that rectangle.
// With "-" for <out.png> no picture is written and only the probes' pixels
// are read from the screen.
//
// x_shot --until <RRGGBB> <tolerance> <seconds> <window-id> <probe>
// waits, looking every 50 ms, until the probe (relative to the window's
// top-left corner, wherever the window is at each look) shows a colour within
// <tolerance> of RRGGBB on every channel, or <seconds> have passed; prints the
// probe's last colour as above and ends with status 0 when it came, else 1.
// One process for a whole wait: a test that polls with a process per look
// spends the machine's time starting processes.
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace
{
int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

/** The area (x, y, w, h) of the root window, read in one request; nothing
    when it is not on the screen. */
std::optional<juce::Image> grab (Display* display, int x, int y, int w, int h)
{
    XImage* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);

    if (image == nullptr)
        return std::nullopt;

    juce::Image picture (juce::Image::RGB, w, h, false);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        // A 24-bit TrueColor screen (what Xvfb and desktops run): 8 bits a
        // channel, 32 bits a pixel in this machine's byte order, read straight
        // from the rows (a whole screen is two million pixels, a call or two
        // each the other way); any other layout pixel by pixel.
        const bool native = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
                         && image->blue_mask == 0xff && image->byte_order == (juce::ByteOrder::isBigEndian() ? MSBFirst : LSBFirst);

        for (int row = 0; row < h; ++row)
        {
            const auto* line = reinterpret_cast<const juce::uint32*> (image->data + row * image->bytes_per_line);

            for (int column = 0; column < w; ++column)
            {
                const auto value = native ? line[column] : XGetPixel (image, column, row);
                reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (column, row))
                    ->setARGB (0xff, (juce::uint8) (value >> 16), (juce::uint8) (value >> 8), (juce::uint8) value);
            }
        }
    }

    XDestroyImage (image);
    return picture;
}

/** The brightest colour of `area` in `picture` (its first pixel when all are
    alike). */
juce::Colour brightestIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    auto brightest = picture.getPixelAt (area.getX(), area.getY());

    for (int row = area.getY(); row < area.getBottom(); ++row)
        for (int column = area.getX(); column < area.getRight(); ++column)
            if (const auto c = picture.getPixelAt (column, row); brightness (c) > brightness (brightest))
                brightest = c;

    return brightest;
}
std::optional<juce::Rectangle<int>> parseProbe (const char* text)
{
    int px = -1, py = -1, pw = 1, ph = 1;
    const auto fields = std::sscanf (text, "%d,%d,%d,%d", &px, &py, &pw, &ph);

    if ((fields != 2 && fields != 4) || pw <= 0 || ph <= 0)
        return std::nullopt;

    return juce::Rectangle<int> (px, py, pw, ph);
}

bool within (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** The brightest colour of `probe` (relative to `window`'s top-left corner)
    as the screen shows it now; nothing while the window is gone or the probe
    lies outside it. */
std::optional<juce::Colour> lookAt (Display* display, Window window, juce::Rectangle<int> probe)
{
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;

    if (! XGetWindowAttributes (display, window, &attributes)
        || ! juce::Rectangle<int> (attributes.width, attributes.height).contains (probe)
        || ! XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child))
        return std::nullopt;

    const auto area = grab (display, x + probe.getX(), y + probe.getY(), probe.getWidth(), probe.getHeight());

    if (! area)
        return std::nullopt;

    return brightestIn (*area, area->getBounds());
}

int trapErrors (Display*, XErrorEvent*) { return 0; }

/** x_shot --until <RRGGBB> <tolerance> <seconds> <window-id> <probe> */
int waitUntil (char** argv)
{
    const auto wanted = juce::Colour::fromString ("ff" + juce::String (argv[2]));
    const int tolerance = std::atoi (argv[3]);
    const double seconds = std::atof (argv[4]);
    const auto window = static_cast<Window> (std::strtoul (argv[5], nullptr, 0));
    const auto probe = parseProbe (argv[6]);
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr || ! probe)
    {
        std::fprintf (stderr, "x_shot: no display or no probe\n");
        return 2;
    }

    // A window that goes away between two looks is an answer, not an error.
    XSetErrorHandler (trapErrors);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    std::optional<juce::Colour> seen;

    for (;;)
    {
        seen = lookAt (display, window, *probe);

        if ((seen && within (*seen, wanted, tolerance)) || juce::Time::getMillisecondCounterHiRes() >= deadline)
            break;

        usleep (50000);
    }

    std::printf ("%s %s\n", argv[6], seen ? seen->toDisplayString (false).toRawUTF8() : "unseen");
    XCloseDisplay (display);
    return seen && within (*seen, wanted, tolerance) ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 7 && std::strcmp (argv[1], "--until") == 0)
        return waitUntil (argv);

    if (argc < 6)
    {
        std::fprintf (stderr, "usage: x_shot <out.png|-> <x> <y> <w> <h> [<px>,<py> ...]\n"
                              "       x_shot --until <RRGGBB> <tolerance> <seconds> <window-id> <px>,<py>[,<pw>,<ph>]\n");
        return 2;
    }

    const bool keepPicture = std::strcmp (argv[1], "-") != 0;
    const int x = std::atoi (argv[2]), y = std::atoi (argv[3]);
    const int w = std::atoi (argv[4]), h = std::atoi (argv[5]);
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr || w <= 0 || h <= 0)
    {
        std::fprintf (stderr, "x_shot: no display or an empty area\n");
        return 1;
    }

    // The whole area when a picture is kept; else each probe's own rectangle.
    std::optional<juce::Image> picture;

    if (keepPicture && ! (picture = grab (display, x, y, w, h)))
    {
        std::fprintf (stderr, "x_shot: the area is not on the screen\n");
        XCloseDisplay (display);
        return 1;
    }

    if (keepPicture)
    {
        const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        file.deleteFile();
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (*picture, out))
        {
            std::fprintf (stderr, "x_shot: cannot write %s\n", argv[1]);
            XCloseDisplay (display);
            return 1;
        }
    }

    int status = 0;

    for (int i = 6; i < argc && status == 0; ++i)
    {
        const auto probe = parseProbe (argv[i]);

        if (! probe || ! juce::Rectangle<int> (w, h).contains (*probe))
        {
            std::fprintf (stderr, "x_shot: probe %s is outside the area\n", argv[i]);
            status = 1;
        }
        else if (picture)
            std::printf ("%s %s\n", argv[i], brightestIn (*picture, *probe).toDisplayString (false).toRawUTF8());
        else if (const auto area = grab (display, x + probe->getX(), y + probe->getY(), probe->getWidth(), probe->getHeight()))
            std::printf ("%s %s\n", argv[i], brightestIn (*area, area->getBounds()).toDisplayString (false).toRawUTF8());
        else
        {
            std::fprintf (stderr, "x_shot: the area is not on the screen\n");
            status = 1;
        }
    }

    XCloseDisplay (display);
    return status;
}
