#pragma once

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace editortest
{
/** The real X pointer of the test's display, moved and pressed through XTEST
    as a user's mouse would be, so JUCE sees genuine events. (The test main
    has prepared the display for windows, see XDisplayAtoms.) */
class RealPointer
{
public:
    RealPointer() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        int eventBase, errorBase, major, minor;
        usable = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    }

    ~RealPointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    RealPointer (const RealPointer&) = delete;
    RealPointer& operator= (const RealPointer&) = delete;

    bool isUsable() const { return display != nullptr && usable; }

    void moveTo (juce::Point<int> screen)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        settle();
    }

    void press() { button (1, true); }
    void release() { button (1, false); }

    /** One notch of the mouse wheel: up (X button 4) or down (5). */
    void wheelStep (bool up)
    {
        button (up ? 4 : 5, true);
        button (up ? 4 : 5, false);
    }

private:
    void button (unsigned int number, bool down)
    {
        XTestFakeButtonEvent (display, number, down ? True : False, CurrentTime);
        settle();
    }

    /** Lets the program see the event before the test goes on. */
    void settle()
    {
        XSync (display, False);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    }

    Display* display = nullptr;
    bool usable = false;
};
} // namespace editortest
