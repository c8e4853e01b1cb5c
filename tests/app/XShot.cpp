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
//
// x_shot --rest <out.png|-> <seconds> <x> <y> <w> <h>
// waits, reading the area every 100 ms, until two reads in a row are alike
// (the area has come to rest) or <seconds> have passed; keeps the last read
// as <out.png> ("-": none) and ends with status 0 when the area came to rest,
// else 1.
//
// x_shot --change <before.png> <out.png|-> <seconds> <x> <y> <w> <h>
// as --rest, and the area at rest must also look other than <before.png> (a
// picture x_shot kept of it earlier).
//
// One process for a whole wait: a test that polls with a process per look
// spends the machine's time starting processes (and, comparing pictures as
// files, encoding each look as a PNG).
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <png.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace
{
int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

struct ImageDeleter
{
    void operator() (XImage* image) const { XDestroyImage (image); }
};

/** The screen's pixels of an area as the X server sends them. */
using ScreenArea = std::unique_ptr<XImage, ImageDeleter>;

/** The area (x, y, w, h) of the root window, read in one request; null when
    it is not on the screen. */
ScreenArea read (Display* display, int x, int y, int w, int h)
{
    return ScreenArea (XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap));
}

/** True when the two reads of an area show the same colours: compared
    straight from the rows (the bits of a pixel that hold no colour aside),
    without making pictures of them. */
bool alike (XImage& a, XImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;

    if (a.bytes_per_line == b.bytes_per_line && a.bits_per_pixel == b.bits_per_pixel
        && std::memcmp (a.data, b.data, (size_t) (a.bytes_per_line * a.height)) == 0)
        return true;

    const auto colour = a.red_mask | a.green_mask | a.blue_mask;
    // 32 bits a pixel in this machine's byte order in both (a 24-bit screen):
    // read straight from the rows.
    const int native = juce::ByteOrder::isBigEndian() ? MSBFirst : LSBFirst;
    const bool words = a.bits_per_pixel == 32 && b.bits_per_pixel == 32 && a.byte_order == native && b.byte_order == native;

    for (int row = 0; row < a.height; ++row)
    {
        const auto* lineA = reinterpret_cast<const juce::uint32*> (a.data + row * a.bytes_per_line);
        const auto* lineB = reinterpret_cast<const juce::uint32*> (b.data + row * b.bytes_per_line);

        for (int column = 0; column < a.width; ++column)
        {
            const auto difference = words ? lineA[column] ^ lineB[column]
                                          : XGetPixel (&a, column, row) ^ XGetPixel (&b, column, row);

            if ((difference & colour) != 0)
                return false;
        }
    }

    return true;
}

/** A read of the screen as a picture. */
juce::Image pictureOf (XImage* image)
{
    const int w = image->width, h = image->height;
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

    return picture;
}

/** The area (x, y, w, h) of the root window as a picture, read in one
    request; nothing when it is not on the screen. */
std::optional<juce::Image> grab (Display* display, int x, int y, int w, int h)
{
    if (const auto area = read (display, x, y, w, h))
        return pictureOf (area.get());

    return std::nullopt;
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

bool errorSeen = false;

int trapErrors (Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

/** One area of the screen read again and again, each read into the other of
    two buffers (the read before stays for comparing). The buffers are memory
    shared with the X server where it offers that (a whole window is millions
    of bytes, copied through the socket and into new memory at every read
    otherwise); else each read is a picture of its own. Needs trapErrors as
    the display's error handler. */
class AreaReads
{
public:
    AreaReads (Display* display, int x, int y, int w, int h) : display_ (display), x_ (x), y_ (y), w_ (w), h_ (h)
    {
        if (! XShmQueryExtension (display))
            return;

        for (auto& buffer : shared_)
        {
            if (! share (buffer))
            {
                release();
                return;
            }
        }
    }

    ~AreaReads() { release(); }

    /** The area as the screen shows it now; null when it is not on the screen. */
    XImage* next()
    {
        slot_ ^= 1;

        if (auto* image = shared_[(size_t) slot_].image)
            return XShmGetImage (display_, DefaultRootWindow (display_), image, x_, y_, AllPlanes) ? image : nullptr;

        own_[(size_t) slot_] = read (display_, x_, y_, w_, h_);
        return own_[(size_t) slot_].get();
    }

private:
    struct Shared
    {
        XImage* image = nullptr;
        XShmSegmentInfo segment {};
        bool attached = false;
    };

    bool share (Shared& buffer)
    {
        const int screen = DefaultScreen (display_);
        buffer.image = XShmCreateImage (display_, DefaultVisual (display_, screen), (unsigned) DefaultDepth (display_, screen), ZPixmap,
                                        nullptr, &buffer.segment, (unsigned) w_, (unsigned) h_);

        if (buffer.image == nullptr)
            return false;

        buffer.segment.shmid = shmget (IPC_PRIVATE, (size_t) (buffer.image->bytes_per_line * buffer.image->height), IPC_CREAT | 0600);

        if (buffer.segment.shmid < 0)
            return false;

        buffer.segment.shmaddr = buffer.image->data = static_cast<char*> (shmat (buffer.segment.shmid, nullptr, 0));
        // Gone once the server and this process have both let go of it.
        shmctl (buffer.segment.shmid, IPC_RMID, nullptr);

        if (buffer.segment.shmaddr == reinterpret_cast<char*> (-1))
        {
            buffer.segment.shmaddr = buffer.image->data = nullptr;
            return false;
        }

        buffer.segment.readOnly = False;
        errorSeen = false;
        buffer.attached = XShmAttach (display_, &buffer.segment) != 0;
        XSync (display_, False);
        buffer.attached = buffer.attached && ! errorSeen;
        return buffer.attached;
    }

    void release()
    {
        for (auto& buffer : shared_)
        {
            if (buffer.attached)
                XShmDetach (display_, &buffer.segment);

            if (buffer.segment.shmaddr != nullptr)
                shmdt (buffer.segment.shmaddr);

            if (buffer.image != nullptr)
            {
                buffer.image->data = nullptr;
                XDestroyImage (buffer.image);
            }

            buffer = Shared {};
        }

        XSync (display_, False);
    }

    Display* display_;
    int x_, y_, w_, h_;
    std::array<Shared, 2> shared_;
    std::array<ScreenArea, 2> own_;
    int slot_ = 0;
};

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

/** Encodes `rows` (`height` rows of `width` RGB pixels) into `out` as a PNG
    picture, compressed for speed; false when libpng fails. */
bool encode (png_structp png, png_infop info, std::FILE* out, int width, int height, png_bytepp rows)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_init_io (png, out);
    png_set_compression_level (png, 1);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                  PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info (png, info);
    png_write_image (png, rows);
    png_write_end (png, info);
    return true;
}

/** Writes `picture` as the PNG file `path` (relative to the working folder),
    compressed for speed: a test keeps many pictures that are looked at only
    when it fails. */
bool keep (const juce::Image& picture, const char* path)
{
    const int width = picture.getWidth(), height = picture.getHeight();
    std::vector<png_byte> rgb ((size_t) width * (size_t) height * 3);
    std::vector<png_bytep> rows ((size_t) height);
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < height; ++y)
        {
            rows[(size_t) y] = rgb.data() + (size_t) y * (size_t) width * 3;

            for (int x = 0; x < width; ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                png_bytep pixel = rows[(size_t) y] + x * 3;
                pixel[0] = colour.getRed();
                pixel[1] = colour.getGreen();
                pixel[2] = colour.getBlue();
            }
        }
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    file.deleteFile();
    std::FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    png_structp png = out != nullptr ? png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    bool written = info != nullptr && encode (png, info, out, width, height, rows.data());

    if (png != nullptr)
        png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);

    written = out != nullptr && std::fclose (out) == 0 && written;

    if (! written)
        std::fprintf (stderr, "x_shot: cannot write %s\n", path);

    return written;
}

/** True when a read of an area shows the colours of `picture` (an RGB image)
    at every pixel, as pictureOf would make them, without making a picture. */
bool alike (XImage& area, const juce::Image& picture)
{
    if (area.width != picture.getWidth() || area.height != picture.getHeight())
        return false;

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    const int native = juce::ByteOrder::isBigEndian() ? MSBFirst : LSBFirst;
    const bool words = area.bits_per_pixel == 32 && area.byte_order == native;

    for (int row = 0; row < area.height; ++row)
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (area.data + row * area.bytes_per_line);
        const auto* pictured = pixels.getLinePointer (row);

        for (int column = 0; column < area.width; ++column)
        {
            const auto value = words ? line[column] : XGetPixel (&area, column, row);
            const auto* seen = reinterpret_cast<const juce::PixelRGB*> (pictured + column * pixels.pixelStride);

            if (seen->getRed() != (juce::uint8) (value >> 16) || seen->getGreen() != (juce::uint8) (value >> 8)
                || seen->getBlue() != (juce::uint8) value)
                return false;
        }
    }

    return true;
}

/** x_shot --rest <out.png|-> <seconds> <x> <y> <w> <h>
    x_shot --change <before.png> <out.png|-> <seconds> <x> <y> <w> <h> */
int waitForRest (int argc, char** argv)
{
    const bool change = std::strcmp (argv[1], "--change") == 0;

    if (argc != (change ? 9 : 8))
    {
        std::fprintf (stderr, "x_shot: %s takes %d arguments\n", argv[1], change ? 7 : 6);
        return 2;
    }

    char** rest = argv + (change ? 3 : 2);
    const char* out = rest[0];
    const double seconds = std::atof (rest[1]);
    const int x = std::atoi (rest[2]), y = std::atoi (rest[3]), w = std::atoi (rest[4]), h = std::atoi (rest[5]);
    std::optional<juce::Image> before;

    if (change)
    {
        before = juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

        if (! before->isValid())
        {
            std::fprintf (stderr, "x_shot: cannot read %s\n", argv[2]);
            return 2;
        }

        // In the format of the reads' pictures, compared row by row.
        before = before->convertedToFormat (juce::Image::RGB);
    }

    Display* display = w > 0 && h > 0 ? XOpenDisplay (nullptr) : nullptr;

    if (display == nullptr)
    {
        std::fprintf (stderr, "x_shot: no display or an empty area\n");
        return 2;
    }

    XSetErrorHandler (trapErrors);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    bool done = false, kept = true;
    {
        AreaReads reads (display, x, y, w, h);
        XImage* last = nullptr;

        for (;;)
        {
            auto* now = reads.next();
            done = now != nullptr && last != nullptr && alike (*now, *last) && ! (before && alike (*now, *before));
            last = now;

            if (done || juce::Time::getMillisecondCounterHiRes() >= deadline)
                break;

            usleep (100000);
        }

        kept = std::strcmp (out, "-") == 0 || last == nullptr || keep (pictureOf (last), out);
    }

    XCloseDisplay (display);

    if (! kept)
        return 2;

    return done ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 7 && std::strcmp (argv[1], "--until") == 0)
        return waitUntil (argv);

    if (argc > 1 && (std::strcmp (argv[1], "--rest") == 0 || std::strcmp (argv[1], "--change") == 0))
        return waitForRest (argc, argv);

    if (argc < 6)
    {
        std::fprintf (stderr, "usage: x_shot <out.png|-> <x> <y> <w> <h> [<px>,<py> ...]\n"
                              "       x_shot --until <RRGGBB> <tolerance> <seconds> <window-id> <px>,<py>[,<pw>,<ph>]\n"
                              "       x_shot --rest <out.png|-> <seconds> <x> <y> <w> <h>\n"
                              "       x_shot --change <before.png> <out.png|-> <seconds> <x> <y> <w> <h>\n");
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

    if (keepPicture && ! keep (*picture, argv[1]))
    {
        XCloseDisplay (display);
        return 1;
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
