#pragma once

#include "platform/QueuedXEvents.h"
#include "plugincore/processor/MessageThreadPoll.h"

/** Looks at Xlib's queue for pointer events left waiting there (see
    `platform::QueuedXEventDispatcher`) with every round of the program's
    message-thread poll: with each frame while the editor is on screen, every
    10 ms while no frames come. A timer of its own would wake the program
    between the frames whenever the screen's rate is not 100 Hz. Message
    thread only. */
class QueuedXEventsPoll final
{
public:
    QueuedXEventsPoll() = default;

private:
    platform::QueuedXEventDispatcher dispatcher;
    KRPluginCore::PolledCall look { [this] { dispatcher.lookAtQueue(); } };

    JUCE_DECLARE_NON_COPYABLE (QueuedXEventsPoll)
};
