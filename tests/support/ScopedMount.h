#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <sched.h>
#include <sys/mount.h>

namespace testsupport
{
/** For the lifetime of the object a file system of its own is mounted on the
    folder `folder`: a read-only view of what the folder holds (a disk
    mounted read-only), or a small empty tmpfs (a disk that can be filled).

    Mounting needs a mount namespace of its own: the calling thread leaves
    the process's at the first mount (the other threads, and every other
    process, never see these mounts) and stays in its own. `active` says
    whether the mount is there; where the machine cannot mount (no
    CAP_SYS_ADMIN, a container that forbids it), a test has to be skipped,
    not passed. The mount is taken away at the end. */
class ScopedMount
{
public:
    enum Kind
    {
        readOnlyView, ///< the folder itself, every write refused with "read-only file system"
        smallDisk     ///< an empty tmpfs of `bytes` bytes
    };

    ScopedMount (const juce::File& folder, Kind kind, size_t bytes = 0)
        : path (folder.getFullPathName().toStdString())
    {
        if (! ownNamespace())
            return;

        if (kind == readOnlyView)
        {
            active = ::mount (path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;

            if (active && ::mount (nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            {
                ::umount2 (path.c_str(), MNT_DETACH);
                active = false;
            }
        }
        else
        {
            const auto options = "size=" + std::to_string (bytes) + ",mode=0755";
            active = ::mount ("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        }
    }

    ~ScopedMount()
    {
        if (active)
            ::umount2 (path.c_str(), MNT_DETACH);
    }

    ScopedMount (const ScopedMount&) = delete;
    ScopedMount& operator= (const ScopedMount&) = delete;

    /** Writes into `file` until the disk holds no more: the next byte any
        file asks for fails with "no space left". */
    static void fillUp (const juce::File& file)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block (512, 'x');

        while (fd >= 0 && ::write (fd, block.data(), block.size()) > 0)
        {
        }

        if (fd >= 0)
            ::close (fd);
    }

    bool active = false;

private:
    static bool ownNamespace()
    {
        // Per thread: unshare moves only the calling thread.
        thread_local const bool own = ::unshare (CLONE_NEWNS) == 0
                                   && ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return own;
    }

    std::string path;
};
}
