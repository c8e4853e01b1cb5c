// x_drag: drags with the pointer the way a hand does, through the XTEST
// extension, and watches a window while it does: a test sees where the
// window's edges were at every step of a drag, not only where it came to rest.
// Uses $DISPLAY. Positions are root-window pixels.
//
//   x_drag <window-id> <x> <y> <dx> <dy> [pixels [left top right bottom]]
//
// Presses the left button at (x, y) and moves the pointer by (dx, dy), one
// pixel a move (or as many as given; along both axes at once for a
// diagonal), a move every 8 to 20 ms, as a hand's pace varies; rests 300 ms
// and lets go. Before the first move, after each move, after the rest and
// once the window has come to rest after the release (the same on three looks
// 100 ms apart; at most 5 s), prints one line: the pointer's x and y, then
// the left, top, right and bottom edges (right and bottom are the first pixel
// outside) of the window as the screen shows it: the frame a window manager
// put it in, if any, read all at once. Edges given are where the window is
// expected to end: a program busy for a while (a loaded machine) has not yet
// taken the drag when it looks at rest, so the window is at rest only with
// those edges or once the 5 s are over. Ends with status 1 when the window
// went away or did not come to rest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace
{
using Edges = std::array<int, 4>; // left, top, right, bottom

void settle (Display* display, useconds_t microseconds)
{
    XSync (display, False);
    usleep (microseconds);
}

/** The window as the screen shows it: `window` itself, or the frame a
    window manager put it in (the root window's child that holds it). A
    window manager may move the frame a moment before it resizes the window
    in it; the frame shows both at once. */
Window shownWindow (Display* display, Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned numChildren = 0;

        if (! XQueryTree (display, window, &root, &parent, &children, &numChildren))
            return window;

        if (children != nullptr)
            XFree (children);

        if (parent == root || parent == 0)
            return window;

        window = parent;
    }
}

/** The edges of `shown`, a child of the root window (so that its place is
    on the screen); nothing when it is gone. One request for the place and
    the size: no move comes between them. */
std::optional<Edges> look (Display* display, Window shown)
{
    Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border, depth;

    if (! XGetGeometry (display, shown, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;

    return Edges { x, y, x + (int) width, y + (int) height };
}

/** Prints the pointer at `pointer` and the window's edges. */
bool report (const std::optional<Edges>& edges, XPoint pointer)
{
    if (edges)
        std::printf ("%d %d %d %d %d %d\n", pointer.x, pointer.y, (*edges)[0], (*edges)[1], (*edges)[2], (*edges)[3]);

    return edges.has_value();
}

int trapErrors (Display*, XErrorEvent*) { return 0; }
} // namespace

int main (int argc, char** argv)
{
    const int pixels = argc >= 7 ? std::atoi (argv[6]) : 1;

    if ((argc != 6 && argc != 7 && argc != 11) || pixels < 1)
    {
        std::fprintf (stderr, "usage: x_drag <window-id> <x> <y> <dx> <dy> [pixels [left top right bottom]]\n");
        return 2;
    }

    std::optional<Edges> expected;
    if (argc == 11)
        expected = Edges { std::atoi (argv[7]), std::atoi (argv[8]), std::atoi (argv[9]), std::atoi (argv[10]) };

    const auto client = static_cast<Window> (std::strtoul (argv[1], nullptr, 0));
    const int x = std::atoi (argv[2]), y = std::atoi (argv[3]), dx = std::atoi (argv[4]), dy = std::atoi (argv[5]);

    Display* display = XOpenDisplay (nullptr);
    int eventBase, errorBase, major, minor;

    if (display == nullptr || ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        std::fprintf (stderr, "x_drag: no display with the XTEST extension\n");
        return 1;
    }

    XSetErrorHandler (&trapErrors); // a window that goes away ends the report, not the tool
    const auto window = shownWindow (display, client);

    // Where the pointer goes: the screen stops it at its edges.
    const auto screen = DefaultScreenOfDisplay (display);
    const auto pointerAt = [screen] (int px, int py) {
        return XPoint { static_cast<short> (std::clamp (px, 0, WidthOfScreen (screen) - 1)),
                        static_cast<short> (std::clamp (py, 0, HeightOfScreen (screen) - 1)) };
    };

    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    settle (display, 100000);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    settle (display, 150000); // the press lands where it was made, before the hand moves on

    const int steps = (std::max (std::abs (dx), std::abs (dy)) + pixels - 1) / pixels;
    auto pointer = pointerAt (x, y);
    bool watching = report (look (display, window), pointer);

    for (int i = 1; watching && i <= steps; ++i)
    {
        // The look after each pause is the one request that waits for the
        // server: a hand does not wait for the screen either.
        pointer = pointerAt (x + dx * i / steps, y + dy * i / steps);
        XTestFakeMotionEvent (display, -1, pointer.x, pointer.y, CurrentTime);
        XFlush (display);
        usleep (static_cast<useconds_t> (8000 + (i * 7919) % 13 * 1000));
        watching = report (look (display, window), pointer);
    }

    settle (display, 300000);
    watching = watching && report (look (display, window), pointer);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);

    // At rest: the same edges on three looks in a row (and the edges
    // expected, while there is time to wait for them).
    std::optional<Edges> last;
    int same = 0;
    const auto atRest = [&] { return same >= 3 && (! expected || last == expected); };

    for (int tries = 0; watching && tries < 50 && ! atRest(); ++tries)
    {
        settle (display, 100000);
        const auto now = look (display, window);
        same = now && now == last ? same + 1 : 1;
        watching = now.has_value();
        last = now;
    }

    watching = watching && same >= 3 && report (last, pointer);
    XCloseDisplay (display);
    return watching ? 0 : 1;
}
