#pragma once

#include "analog_engine/Filter.h"

#include <array>

namespace analog
{
/** Collects independent filter jobs and runs them side by side.

    The voices of an engine block each add the filters of one stage (the noise
    colour filters, or filter path 1, or path 2; a formant path adds its three
    bands), then the engine runs them all at once: `Filter::processGroup` in
    groups of up to `Filter::maxGroupSize`, each filter giving exactly what its own `process`
    would. A job's input must be final when `run` is called, and no job may read
    another's output. Audio thread; nothing allocates, locks or throws.
*/
class FilterLanes
{
public:
    /** A group of voices (as many as one `processGroup` call takes) with three
        formant bands each. */
    static constexpr int capacity = 3 * Filter::maxGroupSize;

    /** Queues `filter` to read `in` and write `out` (which may be `in`). A job
        beyond the capacity is run at once instead. */
    void add (Filter& filter, const float* in, float* out, int numSamples) noexcept
    {
        if (count == capacity)
        {
            filter.process (in, out, numSamples);
            return;
        }

        const auto k = static_cast<std::size_t> (count++);
        filters[k] = &filter;
        inputs[k] = in;
        outputs[k] = out;
    }

    /** Runs and forgets every queued job. */
    void run (int numSamples) noexcept
    {
        for (int first = 0; first < count; first += Filter::maxGroupSize)
        {
            const auto k = static_cast<std::size_t> (first);
            const int n = count - first < Filter::maxGroupSize ? count - first : Filter::maxGroupSize;
            Filter::processGroup (filters.data() + k, inputs.data() + k, outputs.data() + k, n, numSamples);
        }

        count = 0;
    }

private:
    std::array<Filter*, capacity> filters {};
    std::array<const float*, capacity> inputs {};
    std::array<float*, capacity> outputs {};
    int count = 0;
};
}
