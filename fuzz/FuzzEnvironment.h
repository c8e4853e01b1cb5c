#pragma once

#include <juce_core/juce_core.h>

class AnalogPluginProcessor;

/** What every fuzz target and the seed writer share: a scratch home folder
    (so nothing touches a real user's files), the message thread, and one
    processor built as the program builds it.

    Inputs run one after another on the main thread, which is the message
    thread; the message loop never runs, so no timer fires. The processor is
    made once and reused, so an input may meet state an earlier one left;
    neither it nor the message thread is ever shut down. */
namespace fuzzing
{
/** Moves HOME and the XDG folders into a new scratch folder and starts the
    message thread. Call once, first. */
void initialise();

/** The scratch folder `initialise` made. */
juce::File scratchFolder();

/** The processor, made on first use. */
AnalogPluginProcessor& processor();

/** The next `n` bytes of the input as an unsigned number (missing bytes read as 0). */
struct ByteReader
{
    const uint8_t* data;
    size_t size;

    bool empty() const noexcept { return size == 0; }
    uint32_t take (int n) noexcept;
};
}
