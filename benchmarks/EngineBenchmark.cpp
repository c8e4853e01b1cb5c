// What one engine costs on one core: CPU seconds spent per second of audio,
// rendering 20 s at 48000 Hz in 32-sample calls as a host would. Reported as
// the counter "cpu_per_audio_s" (0.20 means a fifth of real time).

#include <benchmark/benchmark.h>

#include "EngineRendering.h"

#include <ctime>
#include <vector>

namespace
{
constexpr float deviceRate = 48000.0f;
constexpr int callSize = 32;
constexpr double audioSeconds = 20.0;

// Counts only CPU time the calling thread spends, so time it spends waiting or descheduled, or
// work on other threads, is left out of the figure.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
}

enum class Scene
{
    idle,
    defaultNote,
    heavy32,
    formant32,
    unison8x4
};

// Every scene starts from a fresh engine at deviceRate; each note is struck on channel 0 at
// velocity 100 and is never released.
std::unique_ptr<Analog> prepareScene (Scene scene)
{
    using namespace engine_rendering;
    auto engine = makeEngine (deviceRate);

    switch (scene)
    {
        case Scene::idle:
            break;
        case Scene::defaultNote:
            engine->noteOn (0, 60, 100);
            break;
        case Scene::heavy32:
        case Scene::formant32:
            useHeavyPatch (*engine, scene == Scene::formant32);
            // Notes 36 to 67, one per key, so 32 voices are held.
            for (int n = 0; n < 32; ++n)
                engine->noteOn (0, static_cast<char> (36 + n), 100);
            break;
        case Scene::unison8x4:
            set (*engine, AnalogParam::unisonEnabled, 1.0f);
            set (*engine, AnalogParam::unisonVoices, 4.0f);
            set (*engine, AnalogParam::unisonDetune, 0.3f);
            // Notes 48, 51, … 69, each with four unison voices.
            for (int n = 0; n < 8; ++n)
                engine->noteOn (0, static_cast<char> (48 + 3 * n), 100);
            break;
    }

    return engine;
}

void renderScene (benchmark::State& state, Scene scene)
{
    auto engine = prepareScene (scene);
    std::vector<float> left (callSize), right (callSize);
    // 20 s × 48000 Hz / 32 = 30000 calls per iteration.
    const int calls = static_cast<int> (audioSeconds * deviceRate) / callSize;
    double cpu = 0.0;

    for (auto _ : state)
    {
        // Only the render loop is timed by hand; the benchmark's own wall-clock timing also covers
        // it.
        const double start = threadCpuSeconds();
        for (int i = 0; i < calls; ++i)
            engine->process (left.data(), right.data(), callSize, 120.0, 0.0);
        cpu += threadCpuSeconds() - start;
        benchmark::DoNotOptimize (left.data());
    }

    // Counted after the render, so it shows how many voices were still sounding at the end.
    int busy = 0;
    for (int v = 0; v < Analog::numVoices; ++v)
        busy += engine->getVoice (v).isFree() ? 0 : 1;

    // For example, 4 s of CPU over one iteration of 20 s of audio gives 0.20.
    state.counters["cpu_per_audio_s"] = cpu / (static_cast<double> (state.iterations()) * audioSeconds);
    state.counters["voices"] = busy;
}
}

// One iteration per scene, since a second would carry on from the state the first left.
BENCHMARK_CAPTURE (renderScene, idle, Scene::idle)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderScene, default_patch_one_note, Scene::defaultNote)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderScene, heavy_patch_32_notes, Scene::heavy32)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderScene, formant_filters_32_notes, Scene::formant32)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderScene, unison_4_8_notes, Scene::unison8x4)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
