#pragma once

#include "support/PumpUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace editortest
{
/** The real X pointer of the test's display, moved and pressed through XTEST
    as a user's mouse would be, so JUCE sees genuine events. (The test main
    has prepared the display for windows, see XDisplayAtoms.)

    Each gesture returns once the watched window has received its event, so
    whatever the program does in answer is done: the test waits for the
    event, never for a time, and a loaded machine only makes it slower. A
    gesture the window never receives fails the running test. */
class RealPointer : private juce::MouseListener
{
public:
    RealPointer() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        int eventBase, errorBase, major, minor;
        usable = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    }

    ~RealPointer() override
    {
        if (watched != nullptr)
            watched->removeMouseListener (this);

        if (display != nullptr)
            XCloseDisplay (display);
    }

    RealPointer (const RealPointer&) = delete;
    RealPointer& operator= (const RealPointer&) = delete;

    bool isUsable() const { return display != nullptr && usable; }

    /** The window whose events the gestures wait for (all its children's
        events included); every gesture must land on it. */
    void watch (juce::Component& window)
    {
        watched = &window;
        window.addMouseListener (this, true);
    }

    void moveTo (juce::Point<int> screen)
    {
        // A move to where the pointer already is makes no event.
        if (position() == screen)
            return;

        awaitedPosition = screen;
        arrived = false;
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        await ([this] { return arrived; }, "a move to " + screen.toString());
    }

    /** Who takes a button event from the framework's X connection first. */
    enum class Read
    {
        byTheMessageLoop,
        /** A call of the framework on the message thread, before the loop
            runs: a pointer query, whose answer the server sends after the
            event, so the event is read with the answer into Xlib's queue.
            The framework's own calls between two turns of its loop (the
            paint-completion check of every repaint, pointer and focus
            queries) read the events that came meanwhile the same way. */
        byAFrameworkCallFirst
    };

    void press (Read read = Read::byTheMessageLoop)
    {
        const auto before = downs;
        button (1, true);
        await ([this, before] { return downs > before; }, "a press", read);
    }

    void release (Read read = Read::byTheMessageLoop)
    {
        const auto before = ups;
        button (1, false);
        await ([this, before] { return ups > before; }, "a release", read);
    }

    /** One notch of the mouse wheel: up (X button 4) or down (5). Letting go
        of a wheel button makes no event of its own. */
    void wheelStep (bool up)
    {
        const auto before = wheels;
        button (up ? 4 : 5, true);
        await ([this, before] { return wheels > before; }, "a wheel step");
        button (up ? 4 : 5, false);
        XSync (display, False);
    }

    /** Presses and lets go of the key of `keysym` (XK_Up, say), and runs the
        message loop until `received` tells that the window has seen it. */
    void tapKey (KeySym keysym, const std::function<bool()>& received)
    {
        const auto code = XKeysymToKeycode (display, keysym);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        await (received, "a key");
    }

    /** Runs the message loop until the X server shows `window` (mapped and
        viewable): it maps windows in its own time, and a gesture before that
        lands on whatever is below. Fails the running test after 10 s. */
    void awaitShown (juce::Component& window)
    {
        const auto shown = [this, &window] {
            auto* peer = window.getPeer();
            XWindowAttributes attributes {};
            return peer != nullptr
                && XGetWindowAttributes (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), &attributes) != 0
                && attributes.map_state == IsViewable;
        };

        if (! testsupport::pumpUntil (shown, 10000))
            ADD_FAILURE() << "the X server did not show the window \"" << window.getName() << "\"";
    }

private:
    juce::Point<int> position() const
    {
        ::Window root, child;
        int x = -1, y = -1, windowX, windowY;
        unsigned int mask;
        XQueryPointer (display, DefaultRootWindow (display), &root, &child, &x, &y, &windowX, &windowY, &mask);
        return { x, y };
    }

    void button (unsigned int number, bool down)
    {
        XTestFakeButtonEvent (display, number, down ? True : False, CurrentTime);
    }

    /** Sends the faked event to the server and runs the message loop until
        the watched window has received it. */
    void await (const std::function<bool()>& received, const juce::String& what, Read read = Read::byTheMessageLoop)
    {
        XSync (display, False);

        if (read == Read::byAFrameworkCallFirst)
            juce::Desktop::getMousePosition();

        if (watched == nullptr)
            ADD_FAILURE() << "no window to watch";
        else if (! testsupport::pumpUntil (received, 30000))
            ADD_FAILURE() << "the window never received " << what;
    }

    void seen (const juce::MouseEvent& e)
    {
        if (e.getScreenPosition().roundToInt() == awaitedPosition)
            arrived = true;
    }

    void mouseMove (const juce::MouseEvent& e) override { seen (e); }
    void mouseDrag (const juce::MouseEvent& e) override { seen (e); }
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }

    Display* display = nullptr;
    bool usable = false;
    juce::Component::SafePointer<juce::Component> watched;
    juce::Point<int> awaitedPosition;
    bool arrived = false;
    int downs = 0, ups = 0, wheels = 0;
};
} // namespace editortest
