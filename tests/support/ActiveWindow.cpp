// The framework declares its own X connection only with the X headers,
// asked for before its header comes in the first time.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "support/ActiveWindow.h"
#include "support/PumpUntil.h"

// The X window system and the event loop's internals are no public interface
// of the framework (the program's own hand-over of queued X events uses them
// too): a release may change them.
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0,
               "ActiveWindow reaches into the framework's X connection and event loop: check it against this release");

namespace testsupport
{
namespace
{
/** The framework's connection to the X server, or null without a display.
    Only the message thread uses it: in a test program the framework does
    not lock it. */
::Display* frameworkDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

bool deliverDisplayEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return false;

    // Every event the server sent before it answers this request comes
    // before the answer: once the answer is read, all of them are in the
    // queue, and the framework's handler for its connection takes the queue
    // to the end.
    XSync (display, False);
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
    return true;
}

bool activateWindow (juce::Component& window, int timeoutMs)
{
    auto* display = frameworkDisplay();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return false;

    const auto xWindow = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    // The framework's request to show the window leaves with its next
    // request to the server; a window manager may take a while longer.
    const auto shown = [display, xWindow] {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, xWindow, &attributes) != 0 && attributes.map_state == IsViewable;
    };
    if (! pumpUntil (shown, timeoutMs))
        return false;

    peer->grabFocus();

    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focus, &revertTo);
    return focus == xWindow && deliverDisplayEvents();
}
} // namespace testsupport
