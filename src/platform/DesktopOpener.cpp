#include "platform/DesktopOpener.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace platform
{
namespace
{
/** write() until done; only async-signal-safe calls (used after fork). */
void writeAll (int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return;

        bytes += written;
        size -= static_cast<size_t> (written);
    }
}
}

bool startDetached (const juce::StringArray& command, juce::String* whyNot, int* endReport)
{
    if (endReport != nullptr)
        *endReport = -1;

    const auto fail = [whyNot] (const juce::String& reason) {
        if (whyNot != nullptr)
            *whyNot = reason;

        return false;
    };

    if (command.isEmpty() || command[0].isEmpty())
        return fail ("no program was given");

    // Everything the children need is prepared before fork(): after it, in a
    // process with other threads, only async-signal-safe calls are allowed.
    std::vector<std::string> storage;
    for (const auto& argument : command)
        storage.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& argument : storage)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    // The program reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), so an empty read means "running".
    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return fail (std::strerror (errno));

    // The program's status, written by the process that waits for it.
    int ended[2] = { -1, -1 };
    if (endReport != nullptr && ::pipe2 (ended, O_CLOEXEC) != 0)
    {
        const int error = errno;
        ::close (report[0]);
        ::close (report[1]);
        return fail (std::strerror (error));
    }

    const auto closeBoth = [] (int* pipe) {
        for (int i = 0; i < 2; ++i)
            if (pipe[i] >= 0)
                ::close (pipe[i]);
    };

    // The intermediate child exits at once and is reaped here, so the
    // program (and the process waiting for it) is adopted by init and never
    // becomes our zombie.
    const pid_t intermediate = ::fork();

    if (intermediate < 0)
    {
        const int error = errno;
        closeBoth (report);
        closeBoth (ended);
        return fail (std::strerror (error));
    }

    if (intermediate == 0)
    {
        ::close (report[0]);

        // Asked for the program's end: a process of its own waits for it,
        // as the intermediate one must end now.
        if (ended[0] >= 0)
        {
            ::close (ended[0]);
            const pid_t waiter = ::fork();

            if (waiter < 0)
            {
                const int error = errno;
                writeAll (report[1], &error, sizeof (error));
            }

            if (waiter != 0)
                ::_exit (0);

            ::signal (SIGPIPE, SIG_IGN); // the reader may have stopped reading
        }

        const pid_t program = ::fork();

        if (program == 0)
        {
            ::setsid();
            ::execvp (argv[0], argv.data());
            const int error = errno;
            writeAll (report[1], &error, sizeof (error));
            ::_exit (127);
        }

        if (program < 0)
        {
            const int error = errno;
            writeAll (report[1], &error, sizeof (error));
            ::_exit (0);
        }

        ::close (report[1]);

        if (ended[1] >= 0)
        {
            int status = 0;
            while (::waitpid (program, &status, 0) < 0 && errno == EINTR) {}
            writeAll (ended[1], &status, sizeof (status));
        }

        ::_exit (0);
    }

    ::close (report[1]);

    if (ended[1] >= 0)
        ::close (ended[1]);

    int status = 0;
    while (::waitpid (intermediate, &status, 0) < 0 && errno == EINTR) {}

    int childError = 0;
    ssize_t got = 0;
    do
        got = ::read (report[0], &childError, sizeof (childError));
    while (got < 0 && errno == EINTR);

    ::close (report[0]);

    if (got == static_cast<ssize_t> (sizeof (childError)))
    {
        if (ended[0] >= 0)
            ::close (ended[0]);

        return fail ("\"" + command[0] + (childError == ENOENT ? juce::String ("\" is not installed") : "\" could not be started: " + juce::String (std::strerror (childError))));
    }

    if (endReport != nullptr)
    {
        ::fcntl (ended[0], F_SETFL, ::fcntl (ended[0], F_GETFL) | O_NONBLOCK);
        *endReport = ended[0];
    }

    return true;
}

bool openWithDesktop (const juce::String& pathOrAddress, juce::String* whyNot, int* endReport)
{
    if (endReport != nullptr)
        *endReport = -1;

    // xdg-open knows no "--": a target starting with "-" would be read as
    // one of its options. Absolute paths and full addresses never do.
    if (pathOrAddress.isEmpty() || pathOrAddress.startsWithChar ('-'))
    {
        if (whyNot != nullptr)
            *whyNot = "\"" + pathOrAddress + "\" is neither an absolute path nor an address";

        return false;
    }

    return startDetached ({ "xdg-open", pathOrAddress }, whyNot, endReport);
}

namespace
{
/** The player's words for an opener that ended with `status` (from
    `waitpid`); empty when it succeeded. The opener's exit codes: 2 the
    target does not exist, 3 no program for it was found, 4 the program
    failed. */
juce::String whyTheOpenerGaveUp (int status)
{
    if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        return {};

    if (WIFEXITED (status) && WEXITSTATUS (status) == 3)
        return "the desktop found no program to open it";

    if (WIFEXITED (status) && WEXITSTATUS (status) == 2)
        return "the desktop could not find it";

    return "the desktop's opener (xdg-open) failed to open it";
}
}

DesktopOpening::~DesktopOpening()
{
    stopWatching();
}

void DesktopOpening::open (const juce::String& pathOrAddress, Failed onFailure)
{
    stopWatching();

    juce::String whyNot;

    if (! openWithDesktop (pathOrAddress, &whyNot, &endReport))
    {
        // "the desktop's opener "xdg-open" is not installed"
        if (onFailure)
            onFailure (whyNot.startsWith ("\"xdg-open\"") ? "the desktop's opener " + whyNot : whyNot);

        return;
    }

    failed = std::move (onFailure);
    startedMs = juce::Time::getMillisecondCounter();
    startTimer (100);
}

void DesktopOpening::timerCallback()
{
    int status = 0;
    const auto got = ::read (endReport, &status, sizeof (status));

    if (got == static_cast<ssize_t> (sizeof (status)))
    {
        auto whyNot = whyTheOpenerGaveUp (status);
        auto told = std::move (failed);
        stopWatching();

        if (whyNot.isNotEmpty() && told)
            told (whyNot);

        return;
    }

    // Nothing yet (or the waiting process went): patience, then trust it.
    if ((got < 0 && errno != EAGAIN && errno != EINTR) || got == 0
        || juce::Time::getMillisecondCounter() - startedMs > (juce::uint32) patienceMs)
        stopWatching();
}

void DesktopOpening::stopWatching()
{
    stopTimer();
    failed = nullptr;

    if (endReport >= 0)
        ::close (endReport);

    endReport = -1;
}
}
