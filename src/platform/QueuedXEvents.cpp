// The framework's X window system (its display connection) is declared only
// with its X headers, which it includes on request.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/QueuedXEvents.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
QueuedXEventDispatcher::QueuedXEventDispatcher()
{
    startTimer (checkIntervalMs);
}

QueuedXEventDispatcher::~QueuedXEventDispatcher()
{
    stopTimer();
}

bool QueuedXEventDispatcher::dispatchWaitingEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    int waiting = 0;
    {
        // Only what Xlib holds already: the socket is not read here.
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = XEventsQueued (display, QueuedAlready);
    }

    if (waiting == 0)
        return false;

    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
    return true;
}

void QueuedXEventDispatcher::timerCallback()
{
    dispatchWaitingEvents();
}
} // namespace platform
