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
        : path (file.getFullPathName().toStdString())
    {
        struct stat info = {};

        if (::stat (path.c_str(), &info) != 0)
            return;

        previousMode = info.st_mode & 07777;
        modeChanged = ::chmod (path.c_str(), 0) == 0;

        if (::geteuid() == 0)
            capabilitiesDropped = setDacOverride (false);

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

    std::string path;
    mode_t previousMode = 0644;
    bool modeChanged = false;
    bool capabilitiesDropped = false;
};
}
