#pragma once

// The main of a benchmark program that opens the editor or its pages: the
// registered benchmarks run in a scratch home, with the framework's GUI up
// and the build's staged skin installed (VELMORA_TEST_RESOURCES_DIR).

#include <benchmark/benchmark.h>

#include "support/StagedResources.h"
#include "support/TestSandbox.h"

namespace benchmarksupport
{
/** Runs the benchmarks the command line asks for. `around` receives the run
    as a callable and calls it once, so that it can hold what the benchmarks
    share for as long as they run. 1 when the staged skin is missing. */
template <typename Around>
int runGuiBenchmarks (int argc, char** argv, Around&& around)
{
    testsupport::TestSandbox sandbox;
    juce::ScopedJuceInitialiser_GUI juce;
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };

    if (! resources.available)
        return 1;

    benchmark::Initialize (&argc, argv);
    around ([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    return 0;
}
} // namespace benchmarksupport
