#include "platform/DesktopOpener.h"

#include <cerrno>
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

bool startDetached (const juce::StringArray& command, juce::String* whyNot)
{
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

    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it (close-on-exec), so an empty read means "running".
    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
        return fail (std::strerror (errno));

    // Two forks: the intermediate child exits at once and is reaped here, so
    // the program itself is adopted by init and never becomes our zombie.
    const pid_t intermediate = ::fork();

    if (intermediate < 0)
    {
        const int error = errno;
        ::close (report[0]);
        ::close (report[1]);
        return fail (std::strerror (error));
    }

    if (intermediate == 0)
    {
        ::close (report[0]);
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
        }

        ::_exit (0);
    }

    ::close (report[1]);

    int status = 0;
    while (::waitpid (intermediate, &status, 0) < 0 && errno == EINTR) {}

    int childError = 0;
    ssize_t got = 0;
    do
        got = ::read (report[0], &childError, sizeof (childError));
    while (got < 0 && errno == EINTR);

    ::close (report[0]);

    if (got == static_cast<ssize_t> (sizeof (childError)))
        return fail ("\"" + command[0] + "\" could not be started: " + juce::String (std::strerror (childError)));

    return true;
}

bool openWithDesktop (const juce::String& pathOrAddress, juce::String* whyNot)
{
    // xdg-open knows no "--": a target starting with "-" would be read as
    // one of its options. Absolute paths and full addresses never do.
    if (pathOrAddress.isEmpty() || pathOrAddress.startsWithChar ('-'))
    {
        if (whyNot != nullptr)
            *whyNot = "\"" + pathOrAddress + "\" is neither an absolute path nor an address";

        return false;
    }

    return startDetached ({ "xdg-open", pathOrAddress }, whyNot);
}
}
