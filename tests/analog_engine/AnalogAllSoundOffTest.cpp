#include <gtest/gtest.h>

#include "EngineRendering.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine_rendering;

namespace
{
/** Samples in `seconds` at 44100 Hz, the rate the tests render at. */
constexpr int secondsToSamples (double seconds) { return static_cast<int> (seconds * 44100.0); }

/** How many voices a patch has, and how many of them one note takes. */
struct Shape
{
    const char* name;
    float voices, unison; ///< unison 1: off
};

/** What the amplifier does when a held note takes a voice over. */
struct Mode
{
    const char* name;
    float ampLegato, ampFree, glide;
};

// clang-format off
constexpr Shape shapes[] {
    { "1 voice",             1.0f,  1.0f },
    { "32 voices",          32.0f,  1.0f },
    { "4 voices, unison 4",  4.0f,  4.0f },
};

constexpr Mode modes[] {
    { "plain",  0.0f, 0.0f, 0.0f },
    { "legato", 1.0f, 0.0f, 0.0f },
    { "free",   0.0f, 1.0f, 0.0f },
    { "glide",  1.0f, 0.0f, 1.0f },
};

constexpr struct { const char* name; float value; } priorities[] {
    { "high-note", 1.0f }, { "low-note", 2.0f }, { "last-note", 3.0f },
};

/** How the sound is cut: all sound off after both keys are released (as the
    processor sends controller 120) or with them held, or a reset. */
constexpr struct { const char* name; bool releaseFirst, reset; } cuts[] {
    { "keys released", true, false }, { "keys held", false, false }, { "reset with keys held", false, true },
};
// clang-format on

int busyVoices (const Analog& engine)
{
    int busy = 0;
    for (int v = 0; v < Analog::numVoices; ++v)
        busy += engine.getVoice (v).isFree() ? 0 : 1;
    return busy;
}
} // namespace

// Two keys an octave apart are held; where the patch has fewer voices than
// the two notes need, one of them is held without a voice. All-sound-off,
// with the keys still held or right after both are released, must fade out
// what sounds and leave silence: no held note may take the faded voice and
// start again, whatever the voice count, unison, priority and amplifier mode.
// A reset leaves the same silence. A later note plays.
TEST (AnalogAllSoundOff, LeavesEveryPatchSilentAndStartsNoHeldNoteAgain)
{
    for (const auto& shape : shapes)
        for (const auto& mode : modes)
            for (const auto& priority : priorities)
                for (const bool lowFirst : { true, false })
                    for (const auto& cut : cuts)
                    {
                        const auto name = std::string (shape.name) + ", " + mode.name + ", " + priority.name
                                        + (lowFirst ? ", 48 then 60, " : ", 60 then 48, ") + cut.name;
                        SCOPED_TRACE (name);

                        auto engine = makeEngine (44100.0f);
                        set (*engine, AnalogParam::voices, shape.voices);
                        set (*engine, AnalogParam::unisonEnabled, shape.unison > 1.0f ? 1.0f : 0.0f);
                        set (*engine, AnalogParam::unisonVoices, std::max (shape.unison, 2.0f));
                        set (*engine, AnalogParam::voicePriority, priority.value);
                        set (*engine, AnalogParam::amp1Legato, mode.ampLegato);
                        set (*engine, AnalogParam::amp1Free, mode.ampFree);
                        set (*engine, AnalogParam::glissandoEnabled, mode.glide);

                        const char first = lowFirst ? 48 : 60, second = lowFirst ? 60 : 48;
                        engine->noteOn (0, first, 100);
                        render (*engine, secondsToSamples (0.1), 32);
                        engine->noteOn (0, second, 100);
                        const auto before = render (*engine, secondsToSamples (0.2), 32);
                        ASSERT_GT (peak (before.left), 0.1f);

                        if (cut.releaseFirst)
                        {
                            engine->noteOff (0, first);
                            engine->noteOff (0, second);
                        }
                        if (cut.reset)
                            engine->reset();
                        else
                            engine->allSoundOff();

                        render (*engine, secondsToSamples (0.01), 32);
                        EXPECT_EQ (busyVoices (*engine), 0) << "every voice is free after the fade";

                        const auto after = render (*engine, secondsToSamples (0.99), 32);
                        EXPECT_EQ (peak (after.left), 0.0f) << "level from 10 ms to 1 s after the cut, before "
                                                            << peak (before.left);

                        engine->noteOn (0, 72, 100);
                        const auto later = render (*engine, secondsToSamples (0.1), 32);
                        EXPECT_GT (peak (later.left), 0.1f) << "a later note plays";
                    }
}
