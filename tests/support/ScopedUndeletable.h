#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
/** For the lifetime of the object nothing can be added to or removed from
    the folder `folder` (and so it cannot be removed itself once it holds
    anything): a disk on which a deletion fails part-way.

    Root passes every permission check, so for root the folder is made
    immutable (the file system must support that; `active` says whether it
    worked); for anyone else it is made read-only. */
class ScopedUndeletable
{
public:
    explicit ScopedUndeletable (const juce::File& folder)
        : path (folder.getFullPathName().toStdString())
    {
        active = ::geteuid() == 0 ? setImmutable (true) : ::chmod (path.c_str(), 0555) == 0;
    }

    ~ScopedUndeletable()
    {
        if (! active)
            return;

        if (::geteuid() == 0)
            setImmutable (false);
        else
            ::chmod (path.c_str(), 0755);
    }

    ScopedUndeletable (const ScopedUndeletable&) = delete;
    ScopedUndeletable& operator= (const ScopedUndeletable&) = delete;

    bool active = false;

private:
    bool setImmutable (bool on) const
    {
        const int fd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY);

        if (fd < 0)
            return false;

        int flags = 0;
        bool done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;

        if (done)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }

        ::close (fd);
        return done;
    }

    std::string path;
};
}
