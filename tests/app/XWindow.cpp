// x_window: waits on a top-level window the way the application tests wait
// for it, in one process for the whole wait (a look per process costs a
// fork and an exec each tenth of a second on a busy machine). Uses $DISPLAY.
// A look reads what xwininfo prints: the absolute upper-left corner, the
// width, the height and the map state (IsViewable, IsUnMapped, ...).
//
//   x_window find <name> <pid> <seconds>
//       waits until a window named <name> (as xwininfo -tree names it) is
//       viewable and prints its id (0x...); exit 3 when process <pid> ends
//       first, 1 when none is viewable within <seconds> of the clock
//   x_window settle <id> <seconds>
//       waits until the window is viewable with the same geometry on five
//       looks in a row, 0.1 s apart, and prints "<x> <y> <width> <height>";
//       exit 1 after <seconds> of the clock, printing the last look as
//       "<map state> <x> <y> <width> <height>" (the state alone while the
//       window is gone)
//   x_window manager <seconds>
//       waits until a window manager runs on the display: the root window
//       names the manager's check window (_NET_SUPPORTING_WM_CHECK, as
//       xprop -root shows it); exit 1 when none does within <seconds>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <signal.h>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// A window may go while it is looked at: the look fails, and the next one
// tries again.
int ignoreErrors (Display*, XErrorEvent*) { return 0; }

struct Look
{
    std::string state;
    int x = 0, y = 0, width = 0, height = 0;

    std::string text() const
    {
        return std::to_string (x) + " " + std::to_string (y) + " " + std::to_string (width) + " "
             + std::to_string (height);
    }
    bool operator== (const Look&) const = default;
};

// One look at the window, as xwininfo takes it; empty while it is gone.
std::optional<Look> look (Display* display, Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes (display, window, &attributes) == 0)
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    if (XTranslateCoordinates (display, window, attributes.root, -attributes.border_width,
                               -attributes.border_width, &x, &y, &child)
        == 0)
        return std::nullopt;
    const char* state = attributes.map_state == IsViewable   ? "IsViewable"
                      : attributes.map_state == IsUnviewable ? "IsUnviewable"
                                                             : "IsUnMapped";
    return Look { state, x, y, attributes.width, attributes.height };
}

// The text of property <property> of the window, whatever its type (a
// program may write WM_NAME as UTF8_STRING); empty when it has none.
std::optional<std::string> textOf (Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                            &data)
            == Success
        && type != None && format == 8)
        text.emplace (reinterpret_cast<char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return text;
}

// The window's name as xwininfo shows it: _NET_WM_NAME when set, else WM_NAME.
std::string nameOf (Display* display, Window window)
{
    static const Atom netName = XInternAtom (display, "_NET_WM_NAME", False);
    if (auto name = textOf (display, window, netName))
        return *name;
    return textOf (display, window, XA_WM_NAME).value_or ("");
}

// The first window under <parent>, depth first, named <name>; None if none.
Window findNamed (Display* display, Window parent, const std::string& name)
{
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &up, &children, &count) == 0)
        return None;
    Window found = None;
    for (unsigned int i = count; found == None && i-- > 0;) // the order xwininfo lists them in
    {
        if (nameOf (display, children[i]) == name)
            found = children[i];
        else
            found = findNamed (display, children[i], name);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

Clock::time_point deadlineIn (const char* seconds) { return Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (std::atof (seconds))); }

void pause (int milliseconds) { std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds)); }

// True once process <pid> has ended (gone, or dead and not yet waited for).
bool ended (pid_t pid)
{
    if (kill (pid, 0) != 0)
        return true;
    char path[64];
    std::snprintf (path, sizeof path, "/proc/%d/stat", static_cast<int> (pid));
    std::FILE* file = std::fopen (path, "r");
    if (file == nullptr)
        return true;
    char line[512] = {};
    const bool read = std::fgets (line, sizeof line, file) != nullptr;
    std::fclose (file);
    const char* close = read ? std::strrchr (line, ')') : nullptr;
    return close != nullptr && close[1] == ' ' && close[2] == 'Z';
}

int find (Display* display, const std::string& name, pid_t pid, Clock::time_point deadline)
{
    for (;;)
    {
        const Window window = findNamed (display, DefaultRootWindow (display), name);
        if (window != None)
            if (const auto seen = look (display, window); seen && seen->state == "IsViewable")
            {
                std::printf ("0x%lx\n", window);
                return 0;
            }
        if (ended (pid))
            return 3;
        if (Clock::now() >= deadline)
            return 1;
        pause (50);
    }
}

int settle (Display* display, Window window, Clock::time_point deadline)
{
    std::optional<Look> last;
    int same = 0;
    for (;;)
    {
        const auto now = look (display, window);
        if (now && now->state == "IsViewable" && now == last)
        {
            if (++same >= 4)
            {
                std::printf ("%s\n", now->text().c_str());
                return 0;
            }
        }
        else
            same = 0;
        last = now;
        if (Clock::now() >= deadline)
        {
            std::printf ("%s\n", last ? (last->state + " " + last->text()).c_str() : "gone");
            return 1;
        }
        pause (100);
    }
}
// True once the root window names a window manager's check window.
bool managed (Display* display)
{
    static const Atom check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW, &type,
                                           &format, &count, &after, &data)
                        == Success
                    && type == XA_WINDOW && count == 1;
    if (data != nullptr)
        XFree (data);
    return named;
}

int manager (Display* display, Clock::time_point deadline)
{
    for (;;)
    {
        if (managed (display))
            return 0;
        if (Clock::now() >= deadline)
            return 1;
        pause (50);
    }
}
} // namespace

int main (int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (! ((mode == "find" && argc == 5) || (mode == "settle" && argc == 4) || (mode == "manager" && argc == 3)))
    {
        std::fprintf (stderr, "usage: x_window find <name> <pid> <seconds> | settle <id> <seconds> | manager <seconds>\n");
        return 2;
    }
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "x_window: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler (ignoreErrors);
    const int status = mode == "find"    ? find (display, argv[2], static_cast<pid_t> (std::atol (argv[3])), deadlineIn (argv[4]))
                     : mode == "manager" ? manager (display, deadlineIn (argv[2]))
                                         : settle (display, static_cast<Window> (std::strtoul (argv[2], nullptr, 0)), deadlineIn (argv[3]));
    XCloseDisplay (display);
    return status;
}
