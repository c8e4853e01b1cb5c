#include <gtest/gtest.h>

#include "platform/WindowChrome.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** An X server of the test's own (Xvfb), set as $DISPLAY while the fixture
    lives: the test plays window manager on it, which it must never do on a
    display other tests share. */
class PrivateXServer
{
public:
    PrivateXServer()
    {
        int fds[2];
        if (pipe (fds) != 0)
            return;

        pid = fork();
        if (pid == 0)
        {
            close (fds[0]);
            const auto fd = std::to_string (fds[1]);
            execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                    "-nolisten", "tcp", "-noreset", static_cast<char*> (nullptr));
            _exit (127);
        }

        close (fds[1]);

        // The server picks a free display number and, once it listens
        // there, writes the number and then a newline in a second write.
        // Were the pipe closed after reading only the number, that second
        // write would fail and the server end itself ("Cannot write
        // display number to fd N"): so the whole line is read first.
        std::string name;
        const auto named = readLine (fds[0], name);
        close (fds[0]);

        if (const char* previous = std::getenv ("DISPLAY"))
            savedDisplay = previous, hadDisplay = true;

        if (! named)
            return;

        setenv ("DISPLAY", (":" + name).c_str(), 1);

        if (Display* d = XOpenDisplay (nullptr))
            XCloseDisplay (d), running = true;
    }

    ~PrivateXServer()
    {
        if (hadDisplay)
            setenv ("DISPLAY", savedDisplay.c_str(), 1);
        else
            unsetenv ("DISPLAY");

        if (pid > 0)
        {
            kill (pid, SIGTERM);
            waitpid (pid, nullptr, 0);
        }
    }

    bool isRunning() const { return running; }

private:
    /** Reads one line of `fd` into `line`, without its newline; false at
        the end of the input (the server ended) before a whole line. */
    static bool readLine (int fd, std::string& line)
    {
        line.clear();

        for (char c; read (fd, &c, 1) == 1;)
        {
            if (c == '\n')
                return ! line.empty();
            line += c;
        }

        return false;
    }

    pid_t pid = -1;
    bool running = false;
    bool hadDisplay = false;
    std::string savedDisplay;
};

/** A plain client of the private server: one mapped top-level window. */
struct Client
{
    Client() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 10, 10, 200, 100, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~Client()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    int mapState() const
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, window, &attributes);
        return attributes.map_state;
    }

    long wmState() const
    {
        const auto atom = XInternAtom (display, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        long state = -1;

        if (XGetWindowProperty (display, window, atom, 0, 2, False, atom, &type, &format, &count, &remaining, &data) == Success
            && data != nullptr && format == 32 && count > 0)
            state = reinterpret_cast<long*> (data)[0];

        if (data != nullptr)
            XFree (data);

        return state;
    }

    void* nativeHandle() const { return reinterpret_cast<void*> (static_cast<std::uintptr_t> (window)); }

    Display* display;
    Window window = 0;
};

class WindowChromeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! server.isRunning())
            GTEST_SKIP() << "Xvfb could not be started";
    }

    PrivateXServer server;
};
}

TEST_F (WindowChromeTest, WithoutAWindowManagerMinimisingLeavesTheWindowWhereItIs)
{
    Client client;
    ASSERT_NE (client.display, nullptr);
    ASSERT_EQ (client.mapState(), IsViewable);
    ASSERT_FALSE (platform::windowManagerIsRunning());

    // Nothing on a bare server could map the window again.
    EXPECT_FALSE (platform::minimiseWindow (client.nativeHandle()));

    XSync (client.display, False);
    EXPECT_EQ (client.mapState(), IsViewable);
    EXPECT_NE (client.wmState(), IconicState);
}

TEST_F (WindowChromeTest, WithAWindowManagerMinimisingAsksItToIconifyTheWindowAndLeavesTheRestToIt)
{
    Client client;
    ASSERT_NE (client.display, nullptr);

    // The test's own connection becomes the window manager: it redirects the
    // root's children and so receives the iconify request.
    Display* manager = XOpenDisplay (nullptr);
    ASSERT_NE (manager, nullptr);
    XSelectInput (manager, DefaultRootWindow (manager), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync (manager, False);

    EXPECT_TRUE (platform::windowManagerIsRunning());
    EXPECT_TRUE (platform::minimiseWindow (client.nativeHandle()));

    const auto changeState = XInternAtom (manager, "WM_CHANGE_STATE", False);
    bool asked = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (! asked && std::chrono::steady_clock::now() < deadline)
    {
        XEvent event;
        if (XCheckTypedEvent (manager, ClientMessage, &event))
            asked = event.xclient.message_type == changeState && event.xclient.window == client.window
                 && event.xclient.data.l[0] == IconicState;
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    EXPECT_TRUE (asked);
    EXPECT_EQ (client.mapState(), IsViewable) << "the window manager decides; the program does not unmap itself";

    XCloseDisplay (manager);
}

TEST_F (WindowChromeTest, AWindowThatDoesNotExistIsReportedAndDoesNotEndTheProgram)
{
    EXPECT_FALSE (platform::minimiseWindow (reinterpret_cast<void*> (std::uintptr_t { 0x7ffffff })));
    EXPECT_FALSE (platform::minimiseWindow (nullptr));
}

TEST (WindowChromeWithoutDisplay, EveryCallDoesNothing)
{
    const char* previous = std::getenv ("DISPLAY");
    const std::string saved = previous != nullptr ? previous : "";
    setenv ("DISPLAY", ":9999", 1);

    EXPECT_FALSE (platform::windowManagerIsRunning());
    EXPECT_FALSE (platform::minimiseWindow (reinterpret_cast<void*> (std::uintptr_t { 1 })));

    if (previous != nullptr)
        setenv ("DISPLAY", saved.c_str(), 1);
    else
        unsetenv ("DISPLAY");
}
