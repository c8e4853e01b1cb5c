#include "plugincore/processor/MessageThreadPoll.h"

#include <algorithm>

namespace KRPluginCore
{
MessageThreadPoll::~MessageThreadPoll() { stopTimer(); }

void MessageThreadPoll::add (Client& client)
{
    clients.push_back (&client);

    if (! isTimerRunning())
        startTimer (intervalMs);
}

void MessageThreadPoll::remove (Client& client)
{
    clients.erase (std::remove (clients.begin(), clients.end(), &client), clients.end());

    if (clients.empty())
        stopTimer();
}

void MessageThreadPoll::pollFromFrame()
{
    if (clients.empty())
        return;

    askClients();

    // A frame callback runs among the timers that are due with the frame, so
    // moving this timer's next call here wakes nobody.
    startTimer (framesStoppedMs);
}

void MessageThreadPoll::timerCallback()
{
    askClients();

    if (getTimerInterval() != intervalMs)
        startTimer (intervalMs);
}

void MessageThreadPoll::askClients()
{
    // By index: a client may leave the list while it is asked.
    for (size_t i = 0; i < clients.size(); ++i)
        clients[i]->pollHandOvers();
}
} // namespace KRPluginCore
