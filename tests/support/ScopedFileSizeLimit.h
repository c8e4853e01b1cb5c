#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport
{
/** A nearly full disk, for the lifetime of the object: no file of this process
    may grow past `bytes`. A write that would cross the limit writes what fits
    and the next one fails with EFBIG, exactly the short write a full disk
    gives. SIGXFSZ, which would otherwise end the process, is ignored meanwhile. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        auto limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous {};
    void (*previousHandler) (int) = SIG_DFL;
};
}
