#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport
{
/** For the lifetime of the object this thread cannot read the file `file`:
    a file whose permissions keep the program out.

    Its permission bits are cleared. Root passes every permission check, so
    for root the thread also drops the two capabilities that let it
    (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH) from its effective set; root
    is then held to the bits like the owner of the file it is. `active` says
    whether the file really cannot be opened for reading; when it is false
    (a file system that ignores permissions, a process that may not change
    its capabilities) a test has to be skipped, not passed. Everything is
    given back at the end. */
class ScopedUnreadable
{
public:
    explicit ScopedUnreadable (const juce::File& file)
        : ScopedUnreadable (file, 0)
    {
        const int fd = ::open (path.c_str(), O_RDONLY);
        active = modeChanged && fd < 0;

        if (fd >= 0)
            ::close (fd);
    }

    ~ScopedUnreadable()
    {
        if (capabilitiesDropped)
            setDacOverride (true);

        if (modeChanged)
            ::chmod (path.c_str(), previousMode);
    }

    ScopedUnreadable (const ScopedUnreadable&) = delete;
    ScopedUnreadable& operator= (const ScopedUnreadable&) = delete;

    bool active = false;

protected:
    /** Gives `file` the permission bits `mode`, held to them as the owner
        is; `active` is left for the caller's own look. */
    ScopedUnreadable (const juce::File& file, mode_t mode)
        : path (file.getFullPathName().toStdString())
    {
        struct stat info = {};

        if (::stat (path.c_str(), &info) != 0)
            return;

        previousMode = info.st_mode & 07777;
        modeChanged = ::chmod (path.c_str(), mode) == 0;

        if (::geteuid() == 0)
            capabilitiesDropped = setDacOverride (false);
    }

    std::string path;
    bool modeChanged = false;

private:
    static bool setDacOverride (bool on)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};

        if (::syscall (SYS_capget, &header, data) != 0)
            return false;

        const auto bits = CAP_TO_MASK (CAP_DAC_OVERRIDE) | CAP_TO_MASK (CAP_DAC_READ_SEARCH);
        data[0].effective = on ? (data[0].effective | (bits & data[0].permitted)) : (data[0].effective & ~bits);
        return ::syscall (SYS_capset, &header, data) == 0;
    }

    mode_t previousMode = 0644;
    bool capabilitiesDropped = false;
};

/** For the lifetime of the object this thread can read and search the
    folder `folder` but add, replace or remove nothing in it: a bank on a
    disk the player may not write. Its permission bits become 0555, held as
    ScopedUnreadable holds them; `active` says whether a file really cannot
    be made in it. */
class ScopedReadOnly : public ScopedUnreadable
{
public:
    explicit ScopedReadOnly (const juce::File& folder)
        : ScopedUnreadable (folder, 0555)
    {
        const auto probe = path + "/.write-probe";
        const int fd = ::open (probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        active = modeChanged && fd < 0;

        if (fd >= 0)
        {
            ::close (fd);
            ::unlink (probe.c_str());
        }
    }
};
}
