// x_click: the pointer and the keyboard of a user, through the XTEST
// extension, so that a test presses on-screen controls the way a user does.
// Uses $DISPLAY. Positions are root-window pixels.
//
//   x_click <x> <y>                  move there and click the left button
//   x_click <x> <y> move             only move there (to hover)
//   x_click <x> <y> double           move there and click twice, well within
//                                    a double click's time (two runs of the
//                                    tool on a loaded machine may not be)
//   x_click <x> <y> down|up          move there and press (release) the button
//   x_click <x> <y> drag <dx> <dy> [steps]
//                                    press there, move by (dx, dy) in small
//                                    steps (20 unless given; about 60 a
//                                    second), release
//   x_click type <text>              type printable ASCII text
//   x_click key <keysym> [down|up]   press and release (or only press or
//                                    release) one key, by its X keysym name
//                                    ("Return", "Escape", "a", ...)
//   x_click <x> <y> has-keys         succeed when the server gives the keys to
//                                    the top-level window there (the focus is
//                                    that window or inside it); the pointer
//                                    stays where it is
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
void settle (Display* display, useconds_t microseconds)
{
    XSync (display, False);
    usleep (microseconds);
}

void moveTo (Display* display, int x, int y)
{
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    settle (display, 100000); // let the program see the pointer arrive before anything else
}

void button (Display* display, bool down)
{
    XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
    settle (display, 50000);
}

void drag (Display* display, int x, int y, int dx, int dy, int steps)
{
    moveTo (display, x, y);
    button (display, true);
    settle (display, 100000); // the press lands where it was made, before the hand moves on

    // Small steps, as a hand moves: a control sees a drag, not a jump.
    for (int i = 1; i <= steps; ++i)
    {
        XTestFakeMotionEvent (display, -1, x + dx * i / steps, y + dy * i / steps, CurrentTime);
        settle (display, 15000);
    }

    // The hand comes to rest before it lets go.
    settle (display, 200000);
    button (display, false);
}

/** Presses (or releases) the key of `keysym`, with shift where the keysym
    sits on the shifted level of its key. False when no key makes it. */
bool keyEvent (Display* display, KeySym keysym, bool down)
{
    const KeyCode code = XKeysymToKeycode (display, keysym);
    if (code == 0)
        return false;

    const bool shifted = XkbKeycodeToKeysym (display, code, 0, 0) != keysym;
    const KeyCode shift = XKeysymToKeycode (display, XK_Shift_L);

    if (shifted && down)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);
    XTestFakeKeyEvent (display, code, down ? True : False, CurrentTime);
    if (shifted && ! down)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);
    settle (display, 20000);
    return true;
}

bool type (Display* display, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Printable ASCII characters are their own keysyms.
        const auto keysym = static_cast<KeySym> (static_cast<unsigned char> (*c));
        if (*c < 0x20 || *c > 0x7e || ! keyEvent (display, keysym, true) || ! keyEvent (display, keysym, false))
            return false;
    }
    return true;
}

/** Whether the server's input focus is the top-level window at (x, y) or a
    window inside it (a window manager's frame holds its client). A focus that
    follows the pointer counts as none: the program itself asks for the keys
    by name, and gives them to a control only once the server says so. */
bool hasKeys (Display* display, int x, int y)
{
    const Window root = DefaultRootWindow (display);
    Window topLevel = None;
    int atX, atY;
    Window focus = None;
    int revertTo;
    XGetInputFocus (display, &focus, &revertTo);

    if (! XTranslateCoordinates (display, root, root, x, y, &atX, &atY, &topLevel) || topLevel == None
        || focus == None || focus == PointerRoot)
        return false;

    for (Window window = focus; window != None && window != root;)
    {
        if (window == topLevel)
            return true;

        Window windowRoot, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        if (! XQueryTree (display, window, &windowRoot, &parent, &children, &count))
            return false;
        if (children != nullptr)
            XFree (children);
        window = parent;
    }
    return false;
}

int usage()
{
    std::fprintf (stderr, "usage: x_click <x> <y> [move|double|down|up|has-keys|drag <dx> <dy> [steps]]\n"
                          "       x_click type <text>\n"
                          "       x_click key <keysym> [down|up]\n");
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return usage();

    const std::string first = argv[1];
    const std::string mode = argc > 3 ? argv[3] : "";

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

    int status = 0;

    if (first == "type" && argc == 3)
    {
        if (! type (display, argv[2]))
        {
            std::fprintf (stderr, "x_click: cannot type \"%s\"\n", argv[2]);
            status = 1;
        }
    }
    else if (first == "key" && (argc == 3 || (argc == 4 && (mode == "down" || mode == "up"))))
    {
        const KeySym keysym = XStringToKeysym (argv[2]);
        const bool ok = keysym != NoSymbol
                     && (mode == "up" || keyEvent (display, keysym, true))
                     && (mode == "down" || keyEvent (display, keysym, false));
        if (! ok)
        {
            std::fprintf (stderr, "x_click: no key gives \"%s\"\n", argv[2]);
            status = 1;
        }
    }
    else
    {
        const int x = std::atoi (argv[1]), y = std::atoi (argv[2]);

        if (argc == 3)
        {
            moveTo (display, x, y);
            button (display, true);
            button (display, false);
        }
        else if (argc == 4 && mode == "has-keys")
            status = hasKeys (display, x, y) ? 0 : 1;
        else if (argc == 4 && mode == "move")
            moveTo (display, x, y);
        else if (argc == 4 && mode == "double")
        {
            moveTo (display, x, y);
            for (int click = 0; click < 2; ++click)
            {
                button (display, true);
                button (display, false);
            }
        }
        else if (argc == 4 && (mode == "down" || mode == "up"))
        {
            moveTo (display, x, y);
            button (display, mode == "down");
        }
        else if ((argc == 6 || (argc == 7 && std::atoi (argv[6]) > 0)) && mode == "drag")
            drag (display, x, y, std::atoi (argv[4]), std::atoi (argv[5]), argc == 7 ? std::atoi (argv[6]) : 20);
        else
            status = usage();
    }

    XCloseDisplay (display);
    return status;
}
