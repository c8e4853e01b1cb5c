#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace testsupport
{
/** A named pipe standing in for a file on storage that does not answer.
    Opening it for reading waits for a writer; with `holdOpenWith`, a reader
    gets the bytes given and then waits for more. `release` (and the
    destructor) lets every waiting reader go on to the end of the file. */
class StalledFile
{
public:
    explicit StalledFile (juce::File where) : file (std::move (where))
    {
        file.deleteFile();
        created = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    ~StalledFile()
    {
        release();
        file.deleteFile();
    }

    /** Keeps the pipe open for writing with `size` bytes in it: readers open
        it at once, read those bytes, and then wait. */
    bool holdOpenWith (const void* data, size_t size)
    {
        // Read and write: opening a pipe so does not wait for a reader.
        heldOpen = ::open (file.getFullPathName().toRawUTF8(), O_RDWR);
        return heldOpen >= 0 && ::write (heldOpen, data, size) == (ssize_t) size;
    }

    /** True once readers have taken every byte given to `holdOpenWith`: a
        reader is now waiting for more. */
    bool hasBeenRead() const
    {
        int waiting = -1;
        return heldOpen >= 0 && ::ioctl (heldOpen, FIONREAD, &waiting) == 0 && waiting == 0;
    }

    void release()
    {
        if (heldOpen >= 0)
            ::close (std::exchange (heldOpen, -1));

        // A writer that comes and goes: readers waiting in their open go on.
        if (const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close (fd);
    }

    const juce::File file;
    bool created = false;

private:
    int heldOpen = -1;

    JUCE_DECLARE_NON_COPYABLE (StalledFile)
};
} // namespace testsupport
