// Guards the engine's sound while its render is made cheaper: representative
// patches are rendered from a fresh engine (and a restarted random generator)
// and compared with fingerprints captured from an earlier, known-good build.
//
// To capture new fingerprints (only after a change that is meant to alter the
// sound), run the test with VELMORA_GOLDEN_OUTPUT set to a file name; it writes
// a new EngineGoldenReference.h there instead of comparing.

#include <gtest/gtest.h>

#include "EngineGoldenReference.h"
#include "EngineRendering.h"
#include "support/SanitizerBuild.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace engine_rendering;

namespace
{
constexpr int renderLength = golden::segmentsPerRender * golden::segmentLength;

enum class Scene
{
    idle,
    noteAndSilence,
    heavy,
    formant,
    unison,
    steals
};

struct SceneCase
{
    const char* name;
    Scene scene;
    float rate;
};

// clang-format off
constexpr SceneCase sceneCases[] {
    { "idle44", Scene::idle, 44100.0f },             { "idle48", Scene::idle, 48000.0f },
    { "note44", Scene::noteAndSilence, 44100.0f },   { "note48", Scene::noteAndSilence, 48000.0f },
    { "heavy44", Scene::heavy, 44100.0f },           { "heavy48", Scene::heavy, 48000.0f },
    { "formant44", Scene::formant, 44100.0f },       { "formant48", Scene::formant, 48000.0f },
    { "unison44", Scene::unison, 44100.0f },         { "unison48", Scene::unison, 48000.0f },
    { "steals44", Scene::steals, 44100.0f },         { "steals48", Scene::steals, 48000.0f },
};
// clang-format on
static_assert (std::size (sceneCases) == golden::sceneCount);

/** Random draws everywhere (noise, sample-and-hold LFO, keyboard and vibrato
    errors), steals with their fades, releases, a filter switched off and on
    and a mode change: the orders of work that an optimised render must keep. */
void playSteals (Analog& engine, int sample)
{
    using namespace AnalogParam;
    if (sample == 0)
    {
        useHeavyPatch (engine, false);
        set (engine, lfo1Waveform, 4.0f);
        set (engine, keyboardError, 60.0f);
        set (engine, vibratoEnabled, 1.0f);
        set (engine, vibratoError, 50.0f);
        set (engine, amp1Release, 30.0f);
        for (int n = 0; n < 32; ++n)
            engine.noteOn (0, static_cast<char> (40 + n), static_cast<char> (40 + 2 * n));
    }
    else if (sample == 3200)
    {
        for (int n = 0; n < 8; ++n)
            engine.noteOn (0, static_cast<char> (80 + n), 90);
    }
    else if (sample == 6400)
    {
        for (int n = 0; n < 16; ++n)
            engine.noteOff (0, static_cast<char> (40 + n));
        set (engine, filter2Enabled, 0.0f);
    }
    else if (sample == 9600)
    {
        set (engine, filter2Enabled, 1.0f);
        set (engine, filter1Mode, 9.0f);
    }
    else if (sample == 12800)
    {
        for (int n = 0; n < 4; ++n)
            engine.noteOn (0, static_cast<char> (30 + n), 127);
    }
}

Stereo renderScene (Scene scene, float rate)
{
    auto engine = makeEngine (rate);
    Analog& e = *engine;

    switch (scene)
    {
        case Scene::idle:
            return render (e, renderLength, 32);

        case Scene::noteAndSilence:
            // Odd call sizes keep leftovers moving; the note's release ends in
            // silence, which the output converter must carry on through exactly.
            set (e, AnalogParam::amp1Release, 20.0f);
            return render (e, renderLength, 37, [&e] (int s) {
                if (s == 37 * 40) e.noteOn (0, 60, 100);
                if (s == 37 * 150) e.noteOff (0, 60);
            });

        case Scene::heavy:
        case Scene::formant:
            useHeavyPatch (e, scene == Scene::formant);
            for (int n = 0; n < 32; ++n)
                e.noteOn (0, static_cast<char> (36 + n), 100);
            return render (e, renderLength, 32);

        case Scene::unison:
            set (e, AnalogParam::unisonEnabled, 1.0f);
            set (e, AnalogParam::unisonVoices, 4.0f);
            set (e, AnalogParam::unisonDetune, 0.3f);
            set (e, AnalogParam::unisonDelay, 2.0f);
            for (int n = 0; n < 8; ++n)
                e.noteOn (0, static_cast<char> (48 + 3 * n), 100);
            return render (e, renderLength, 32);

        case Scene::steals:
            return render (e, renderLength, 32, [&e] (int s) { playSteals (e, s); });
    }

    return {};
}

/** FNV-1a over the samples' bits; zeros count alike whatever their sign. */
std::uint64_t hashSamples (const Stereo& out)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const auto* channel : { &out.left, &out.right })
        for (float x : *channel)
        {
            const auto bits = x == 0.0f ? 0u : std::bit_cast<std::uint32_t> (x);
            for (int b = 0; b < 4; ++b)
            {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

float segmentRms (const std::vector<float>& x, int segment)
{
    double sum = 0.0;
    for (int i = segment * golden::segmentLength; i < (segment + 1) * golden::segmentLength; ++i)
        sum += static_cast<double> (x[static_cast<std::size_t> (i)]) * x[static_cast<std::size_t> (i)];
    return static_cast<float> (std::sqrt (sum / golden::segmentLength));
}

void writeReference (const char* path)
{
    std::ofstream file (path);
    file << "#pragma once\n\n// Generated by EngineGoldenRenderTest (VELMORA_GOLDEN_OUTPUT); do not edit.\n\n"
            "#include <array>\n#include <cstdint>\n\nnamespace golden\n{\n"
         << "constexpr int segmentLength = " << golden::segmentLength << ";\n"
         << "constexpr int segmentsPerRender = " << golden::segmentsPerRender << ";\n"
         << "constexpr int sceneCount = " << golden::sceneCount << ";\n\n"
         << "struct Fingerprint\n{\n    std::uint64_t hash;\n"
            "    std::array<float, segmentsPerRender> rmsLeft, rmsRight;\n};\n\n"
         << "constexpr std::array<Fingerprint, sceneCount> fingerprints {{\n";

    for (const auto& c : sceneCases)
    {
        const auto out = renderScene (c.scene, c.rate);
        file << "    // " << c.name << "\n    { 0x" << std::hex << hashSamples (out) << std::dec << "ull,\n";
        for (const auto* channel : { &out.left, &out.right })
        {
            file << "      {{ ";
            for (int s = 0; s < golden::segmentsPerRender; ++s)
            {
                char literal[32];
                std::snprintf (literal, sizeof (literal), "%.9ef", static_cast<double> (segmentRms (*channel, s)));
                file << literal << (s + 1 < golden::segmentsPerRender ? ", " : "");
            }
            file << " }},\n";
        }
        file << "    },\n";
    }

    file << "}};\n}\n";
}
}

TEST (EngineGoldenRender, RepresentativePatchesSoundAsTheReferenceBuildRenderedThem)
{
    if (const char* path = std::getenv ("VELMORA_GOLDEN_OUTPUT"))
    {
        writeReference (path);
        GTEST_SKIP() << "wrote new fingerprints to " << path;
    }

    // Segment levels must agree to rounding (1e-5 relative); the hash
    // additionally demands identical samples where the reference was made
    // (x86-64 without fused multiply-add, whose rounding differs).
    for (std::size_t k = 0; k < std::size (sceneCases); k += (std::size_t) testsupport::roundStep (3))
    {
        const auto& c = sceneCases[k];
        const auto& expected = golden::fingerprints[k];
        const auto out = renderScene (c.scene, c.rate);

        for (int s = 0; s < golden::segmentsPerRender; ++s)
        {
            const auto index = static_cast<std::size_t> (s);
            const float l = segmentRms (out.left, s), r = segmentRms (out.right, s);
            EXPECT_NEAR (l, expected.rmsLeft[index], 1e-5f * expected.rmsLeft[index] + 1e-9f) << c.name << " segment " << s;
            EXPECT_NEAR (r, expected.rmsRight[index], 1e-5f * expected.rmsRight[index] + 1e-9f) << c.name << " segment " << s;
        }

#if defined(__x86_64__) && ! defined(__FMA__)
        EXPECT_EQ (hashSamples (out), expected.hash) << c.name << ": samples differ from the reference build";
#endif
    }
}
