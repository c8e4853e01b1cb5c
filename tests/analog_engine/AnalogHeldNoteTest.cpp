#include <gtest/gtest.h>

#include "EngineRendering.h"

using namespace engine_rendering;

namespace
{
/** How many voices play `note`, and how many of those with amplifier 1
    running (any stage but idle and finished). */
struct NoteVoices
{
    int sounding = 0, busy = 0;
};

NoteVoices voicesOf (const Analog& engine, int note)
{
    NoteVoices n;
    for (int i = 0; i < Analog::numVoices; ++i)
    {
        const auto& voice = engine.getVoice (i);
        if (voice.isFree() || voice.getPlayingNote() != note)
            continue;

        ++n.busy;
        const int stage = voice.getAmp1Env().getStage();
        if (stage != analog::Env::idle && stage != analog::Env::finished)
            ++n.sounding;
    }
    return n;
}

void renderSeconds (Analog& engine, double seconds)
{
    render (engine, static_cast<int> (seconds * 44100.0), 32);
}
} // namespace

// The voice and the allocator together: a key that is still down keeps the
// voice of its note after the amplifier has run out, so other keys never hand
// the silent note new voices; once the key is up the voice comes free.
TEST (AnalogHeldNote, AHeldNoteWhoseAmplifierHasRunOutIsNotStartedAgainByOtherKeys)
{
    struct Case
    {
        const char* what;
        float free, sustainTime;
        bool releaseAnotherKey; // else press another key
    };

    // clang-format off
    const Case cases[] {
        { "one-shot amplifier, another key pressed",           1.0f, 1000.0f, false },
        { "one-shot amplifier, another held key released",     1.0f, 1000.0f, true },
        { "sustain time run out, another key pressed",         0.0f, 0.1f,    false },
        { "sustain time run out, another held key released",   0.0f, 0.1f,    true },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine (44100.0f);
        useSinePatch (*engine);
        set (*engine, AnalogParam::amp1Attack, 1.0f);
        set (*engine, AnalogParam::amp1Decay, 100.0f);
        set (*engine, AnalogParam::amp1Sustain, 0.5f);
        set (*engine, AnalogParam::amp1Release, 100.0f);
        set (*engine, AnalogParam::amp1Free, c.free);
        set (*engine, AnalogParam::amp1Loop, 1.0f);
        set (*engine, AnalogParam::amp1SustainTime, c.sustainTime);

        // 60 has run out by 0.25 s; 62, pressed later, still sounds then.
        engine->noteOn (0, 60, 100);
        renderSeconds (*engine, 0.1);
        engine->noteOn (0, 62, 100);
        renderSeconds (*engine, 0.15);

        EXPECT_EQ (voicesOf (*engine, 60).busy, 1) << "the held key keeps its voice";
        EXPECT_EQ (voicesOf (*engine, 60).sounding, 0) << "its amplifier has run out";
        EXPECT_EQ (voicesOf (*engine, 62).sounding, 1) << "the other key sounds";

        if (c.releaseAnotherKey)
            engine->noteOff (0, 62);
        else
            engine->noteOn (0, 64, 100);
        renderSeconds (*engine, 0.01);

        EXPECT_EQ (voicesOf (*engine, 60).sounding, 0) << "the silent held note attacked again";
        EXPECT_EQ (voicesOf (*engine, 60).busy, 1);

        engine->noteOff (0, 60);
        renderSeconds (*engine, 0.01);
        EXPECT_EQ (voicesOf (*engine, 60).busy, 0) << "its voice comes free once the key is up";
    }
}
