// Read before anything else by each of the framework's own translation units
// in a sanitizer build (cmake/JuceModules.cmake): how a failed jassert there
// looks for a debugger to stop in.
//
// The framework's jassert logs the failure (JUCE_LOG_CURRENT_ASSERTION, which
// it lets a build define), then asks whether a debugger is attached by reading
// /proc/self/status afresh, on every failure. The stored formats' accepted
// assertions (tests/support/TestMain.cpp) fail hundreds of times per preset
// load or saved state, and under a sanitizer that reading took an eighth of a
// window test's time. Here the failure is logged exactly as before (the test
// programs' logger still fails the test for any assertion it does not
// accept), and the question is asked once per program: the answer of the
// first failure is kept. A debugger attached later still stops at the
// project's own assertions, not at the framework's.
#pragma once

namespace juce
{
bool juce_isRunningUnderDebugger() noexcept;
}

namespace velmora_juce
{
/** Whether a debugger was attached when the first assertion failed. */
inline bool debuggerWasAttached() noexcept
{
    static const bool attached = juce::juce_isRunningUnderDebugger();
    return attached;
}
} // namespace velmora_juce

// Inside the framework's `do { ... } while (false)`: `break` leaves it before
// its own look at /proc.
#define JUCE_LOG_CURRENT_ASSERTION             \
    juce::logAssertion (__FILE__, __LINE__);   \
    if (! velmora_juce::debuggerWasAttached()) \
        break;
