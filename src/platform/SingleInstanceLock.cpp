#include "platform/SingleInstanceLock.h"

#include "platform/LinuxFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
namespace
{
/** $XDG_RUNTIME_DIR when it names an existing folder; else the folder
        `name` in the user's cache folder (created). */
juce::File lockFolder (const juce::String& name)
{
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"))
    {
        const auto path = juce::String::fromUTF8 (runtime);

        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            return juce::File (path);
    }

    const auto folder = userCacheFolder().getChildFile (name);
    folder.createDirectory();
    return folder;
}
}

SingleInstanceLock::SingleInstanceLock (const juce::String& name)
    : file (lockFolder (name).getChildFile (name + ".lock"))
{
    descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (descriptor < 0)
        return;

    if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        heldElsewhere = (errno == EWOULDBLOCK);
        ::close (descriptor);
        descriptor = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    // Closing releases the lock; the file stays, so a start racing with this
    // end never locks a file that is about to be removed.
    if (descriptor >= 0)
        ::close (descriptor);
}
}
