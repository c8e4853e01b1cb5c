// The framework's X window system (its display connection) is declared only
// with its X headers, which it includes on request.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/QueuedXEvents.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The event loop's internal header and the X window system are no public
// interface of the framework: a release may change them without notice.
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0,
               "QueuedXEvents reaches into the framework's Linux event loop: check it against this "
               "release (and the on-screen keys window test), then widen this check");

namespace platform
{
namespace
{
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

QueuedXEventDispatcher::~QueuedXEventDispatcher()
{
    cancelPendingUpdate();
}

void QueuedXEventDispatcher::lookAtQueue()
{
    auto* display = frameworkDisplay();

    if (display == nullptr)
        return;

    // Only what Xlib holds already: the socket is not read here.
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    if (XEventsQueued (display, QueuedAlready) > 0)
        triggerAsyncUpdate();
}

void QueuedXEventDispatcher::handleAsyncUpdate()
{
    if (auto* display = frameworkDisplay())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}
} // namespace platform
