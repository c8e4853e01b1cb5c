#pragma once

#include <functional>

/** Turns the termination signals a Linux session sends (SIGTERM on log-out or
    `kill`, SIGINT from a terminal, SIGHUP when the terminal goes away) into an
    ordinary quit request on the message thread, so the program closes the way
    its own quit command does and saves what it would save then.

    The signal handler only writes one byte to a pipe; the message loop watches
    the pipe's other end and calls the handler there.
*/
namespace platform
{
/** Installs the signal handlers. `onQuitRequested` runs on the message
    thread for every signal received. Call once, from the message thread,
    after the message manager exists; a second call replaces the handler. */
void routeQuitSignalsToMessageThread (std::function<void()> onQuitRequested);

/** Stops watching the pipe. The program is then on its way out, so the
    signals are ignored from here on: a quit signal that arrives while the
    shut-down saves the settings cannot cut the save short. */
void stopRoutingQuitSignals();
}
