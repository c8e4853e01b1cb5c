// x_click <x> <y> [move]: moves the pointer to the root-window position (x, y)
// and clicks the left button there, through the XTEST extension, so that a
// test presses an on-screen button the way a user does; with "move" it only
// moves the pointer there (to hover). Uses $DISPLAY.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main (int argc, char** argv)
{
    const bool moveOnly = argc == 4 && std::strcmp (argv[3], "move") == 0;

    if (argc != 3 && ! moveOnly)
    {
        std::fprintf (stderr, "usage: x_click <x> <y> [move]\n");
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "x_click: cannot open the display\n");
        return 1;
    }

    int eventBase, errorBase, major, minor;

    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        std::fprintf (stderr, "x_click: the display has no XTEST extension\n");
        XCloseDisplay (display);
        return 1;
    }

    XTestFakeMotionEvent (display, -1, std::atoi (argv[1]), std::atoi (argv[2]), CurrentTime);
    XSync (display, False);
    usleep (100000);   // let the program see the pointer arrive before the press

    if (moveOnly)
    {
        XCloseDisplay (display);
        return 0;
    }

    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XSync (display, False);
    usleep (50000);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);

    XCloseDisplay (display);
    return 0;
}
