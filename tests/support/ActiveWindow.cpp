// The framework declares its own X connection only with the X headers,
// asked for before its header comes in the first time.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ActiveWindow.h"
#include "support/PumpUntil.h"

namespace testsupport
{
namespace
{
/** The framework's connection to the X server and the X window of
    `component`'s peer; the connection is null without a display or a peer.
    Only the message thread uses the connection: the framework does not
    lock it in a test program. */
struct XWindowOf
{
    explicit XWindowOf (juce::Component& component)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* peer = component.getPeer();

        if (system == nullptr || peer == nullptr || system->getDisplay() == nullptr)
            return;

        display = system->getDisplay();
        window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    }

    bool isShown() const
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    bool hasTheKeys() const
    {
        ::Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);
        return focus == window;
    }

    ::Display* display = nullptr;
    ::Window window = 0;
};
} // namespace

bool deliverDisplayEvents (juce::Component& window, int timeoutMs)
{
    const XWindowOf x (window);
    if (x.display == nullptr)
        return false;

    const auto wake = XInternAtom (x.display, "VELMORA_TEST_WAKE", False);

    // Every event the server sent before it answers this request comes
    // before the answer: all of them are in the queue once it is here, and
    // each carries the number of a request before it.
    const auto sync = NextRequest (x.display);
    XSync (x.display, False);

    return pumpUntil (
        [&x, wake, sync] {
            if (XEventsQueued (x.display, QueuedAlready) == 0)
                return true;

            // The queue is in the order the server sent it.
            XEvent first {};
            XPeekEvent (x.display, &first);
            if (first.xany.serial >= sync)
                return true;

            const long nothing = 0;
            XChangeProperty (x.display, x.window, wake, XA_CARDINAL, 32, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (&nothing), 1);
            XFlush (x.display);
            return false;
        },
        timeoutMs);
}

bool activateWindow (juce::Component& window, int timeoutMs)
{
    const XWindowOf x (window);
    if (x.display == nullptr)
        return false;

    // The framework sends its request to show the window when it next talks
    // to the server; the loop gets it there.
    if (! pumpUntil ([&x] { return x.isShown(); }, timeoutMs))
        return false;

    window.getPeer()->grabFocus();
    return x.hasTheKeys() && deliverDisplayEvents (window, timeoutMs);
}
} // namespace testsupport
