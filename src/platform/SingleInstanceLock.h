#pragma once

#include <juce_core/juce_core.h>

/** One running program per user.

    The program holds an exclusive lock on the file "<name>.lock" in the
    user's own runtime folder ($XDG_RUNTIME_DIR, else "<name>" in the user's
    cache folder) for as long as it runs. Another user's copy of the program
    locks a file of its own, so users never stop each other. The lock belongs
    to the open file, so the system releases it however the process ends, a
    crash included: no stale lock is ever left behind.
*/
namespace platform
{
class SingleInstanceLock
{
public:
    /** Tries once to take the lock; never waits. */
    explicit SingleInstanceLock (const juce::String& name);
    ~SingleInstanceLock();

    SingleInstanceLock (const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator= (const SingleInstanceLock&) = delete;

    /** True when another process (or another lock object) holds the lock.
        False when this object holds it, and also when the lock file
        cannot be made at all: a lock that cannot work must not stop the
        user from starting the program. */
    bool isHeldElsewhere() const noexcept { return heldElsewhere; }

    /** The lock file. */
    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    int descriptor = -1;
    bool heldElsewhere = false;
};
}
