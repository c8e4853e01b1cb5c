/*
 * Each signal handler writes one byte into a non-blocking pipe; the message loop's callback for
 * the pipe's read end empties it and calls the stored handler. The pipe ends and the handler are
 * shared file-level state, and -1 marks that there is no pipe.
 */
#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
namespace
{
int pipeEnds[2] { -1, -1 };
std::function<void()> quitHandler;

constexpr int watchedSignals[] { SIGTERM, SIGINT, SIGHUP };

extern "C" void onQuitSignal (int)
{
    const char byte = 'q';
    // write may be called inside a signal handler; a full pipe drops the byte, and one waiting
    // byte is enough.
    [[maybe_unused]] auto written = ::write (pipeEnds[1], &byte, 1);
}

void drainPipe (int fd)
{
    char buffer[64];
    while (::read (fd, buffer, sizeof (buffer)) > 0) {}

    // However many bytes waited, the handler runs once per drain.
    if (quitHandler != nullptr)
        quitHandler();
}
}

void routeQuitSignalsToMessageThread (std::function<void()> onQuitRequested)
{
    quitHandler = std::move (onQuitRequested);

    if (pipeEnds[0] >= 0)
        return;

    if (::pipe2 (pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], drainPipe);

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (auto signalNumber : watchedSignals)
        ::sigaction (signalNumber, &action, nullptr);
}

void stopRoutingQuitSignals()
{
    if (pipeEnds[0] < 0)
        return;

    // Ignored, not reset to their default action: a second SIGTERM (which
    // `timeout` and closing terminals send) must not kill the program halfway
    // through the save that the first one started.
    for (auto signalNumber : watchedSignals)
        ::signal (signalNumber, SIG_IGN);

    // Unregistered before closing, so the loop never watches a closed descriptor.
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    quitHandler = nullptr;
}
}
