/*
 * Checks how Analog turns host calls into fixed 32-sample engine blocks. At 44100 Hz each block
 * gives exactly 32 output samples. At 48000 Hz a block gives about 34.8, and the surplus is kept
 * as leftovers that are handed out before the next block is rendered. Further tests check that
 * settings such as LFO rates, polyphony, unison, priority and master gain are derived on each
 * call, a zero-length call included. They also check that notes and resets sent from the rendering
 * thread or another one reach the note queue and voice allocator in order, with no note-off lost.
 */
#include <gtest/gtest.h>

#include "EngineRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace engine_rendering;

//==============================================================================
// Engine blocks, leftovers and timing

TEST (AnalogRender, RendersOneEngineBlockPerThirtyTwoSamplesAt44100AndKeepsLeftoversForSmallerCalls)
{
    // At 44100 Hz engine and output rates match, so a 32-sample call uses exactly one block and
    // leaves nothing over.
    auto engine = makeEngine (44100.0f);
    float l[32], r[32];

    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_EQ (engine->getEngineBlockCount(), 1);
    EXPECT_EQ (engine->getLeftoverCount(), 0);

    // Call 0 renders block 2 and hands out 8 of its 32 samples, leaving 24. Calls 1, 2 and 3 are
    // served from leftovers alone, leaving 16, 8 and 0, so the block count stays at 2.
    for (int call = 0; call < 4; ++call)
    {
        engine->process (l, r, 8, 120.0, 0.0);
        EXPECT_EQ (engine->getEngineBlockCount(), 2) << "only the first of four calls renders";
        EXPECT_EQ (engine->getLeftoverCount(), 24 - 8 * call);
    }
}

TEST (AnalogRender, At48000ABlockYieldsAbout34Point8SamplesAndCallsHandOutLeftoversFirst)
{
    auto engine = makeEngine (48000.0f);
    float l[32], r[32];

    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_EQ (engine->getEngineBlockCount(), 1);
    // One block yields 32*48000/44100 ≈ 34.83 output samples; the call takes 32, so about 2.8
    // remain.
    EXPECT_GT (engine->getLeftoverCount(), 0);

    constexpr int calls = 3000;
    for (int i = 1; i < calls; ++i)
        engine->process (l, r, 32, 120.0, 0.0);

    // 3000 calls of 32 are 96000 output samples, which need 96000*44100/48000 = 88200 engine
    // samples, or 2756.25 blocks. The 2-block tolerance covers the leftover and rounding at either
    // end.
    const double expectedBlocks = calls * 32.0 * 44100.0 / 48000.0 / 32.0;
    EXPECT_NEAR (static_cast<double> (engine->getEngineBlockCount()), expectedBlocks, 2.0);
}

TEST (AnalogRender, ACallOfZeroSamplesRendersNothingButStillDerivesTheSettings)
{
    auto engine = makeEngine (44100.0f);
    set (*engine, AnalogParam::lfo1RateFree, 5.0f);
    // The buffers are null with a count of zero. The call must not write to them, yet it still
    // takes up the free LFO 1 rate.
    engine->process (nullptr, nullptr, 0, 120.0, 0.0);

    EXPECT_EQ (engine->getEngineBlockCount(), 0);
    EXPECT_FLOAT_EQ (engine->getLfoFrequency (0), 5.0f);
}

TEST (AnalogRender, NotesTakeEffectAtTheNextEngineBlockEvenWhenLeftoversCoverAWholeCall)
{
    auto engine = makeEngine (48000.0f);
    float l[32], r[32];
    engine->process (l, r, 32, 120.0, 0.0); // one block: about 2.8 samples left over

    engine->noteOn (0, 60, 100);
    // The 2.8 or so leftover samples cover this call, so no block is rendered. The note, queued
    // before the call, is not yet applied, and voice 0's gate stays 0.
    engine->process (l, r, 2, 120.0, 0.0); // leftovers only
    EXPECT_EQ (engine->getEngineBlockCount(), 1);
    EXPECT_EQ (engine->getVoice (0).getGate(), 0);

    // Less than one leftover sample remains, so this call renders block 2, and the queued note
    // reaches voice 0 at its start.
    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_EQ (engine->getEngineBlockCount(), 2);
    EXPECT_EQ (engine->getVoice (0).getGate(), 1);
    EXPECT_EQ (engine->getVoice (0).getNote(), 60);
}

TEST (AnalogRender, WritesSilenceBeforeItIsPrepared)
{
    // A default-constructed engine with no sample rate set. The buffers start at 1.0, so zero
    // peaks show that silence was written rather than the buffers left untouched.
    Analog engine;
    engine.noteOn (0, 60, 100);
    std::vector<float> l (64, 1.0f), r (64, 1.0f);
    engine.process (l.data(), r.data(), 64, 120.0, 0.0);
    EXPECT_EQ (peak (l), 0.0f);
    EXPECT_EQ (peak (r), 0.0f);
    EXPECT_EQ (engine.getEngineBlockCount(), 0);
}

//==============================================================================
// Engine-level settings

TEST (AnalogRender, TempoSyncedLfoRatesFollowTheTempoAndAnUnusableTempoCountsAs120)
{
    // clang-format off
    struct Case { float rateSync; double bpm; float hz; };
    // Each case puts LFO 2 on tempo sync at the given rate index and LFO 1 free at 0.9 Hz. The
    // last three tempos (zero, negative and NaN) must fall back to 120 BPM, giving the same 2 Hz
    // as the first case.
    const Case cases[] = {
        { 14.0f, 120.0, 2.0f },        // a quarter note at 120 BPM
        { 1.0f, 120.0, 1.0f / 12.0f }, // 4d: 24 quarters
        { 3.0f, 120.0, 0.1875f },      // 4t: 32/3 quarters
        { 24.0f, 60.0, 12.0f },        // 1/32t at 60 BPM
        { 14.0f, 0.0, 2.0f },
        { 14.0f, -90.0, 2.0f },
        { 14.0f, std::numeric_limits<double>::quiet_NaN(), 2.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        auto engine = makeEngine (44100.0f);
        set (*engine, AnalogParam::lfo2Sync, 1.0f);
        set (*engine, AnalogParam::lfo2RateSync, c.rateSync);
        set (*engine, AnalogParam::lfo1RateFree, 0.9f);
        // A zero-length call is enough, because the rates come from the tempo argument of the
        // call, not from rendered blocks.
        engine->process (nullptr, nullptr, 0, c.bpm, 0.0);

        EXPECT_NEAR (engine->getLfoFrequency (1), c.hz, 1e-5f) << c.rateSync << " at " << c.bpm;
        EXPECT_FLOAT_EQ (engine->getLfoFrequency (0), 0.9f) << "a free LFO ignores the tempo";
    }
}

TEST (AnalogRender, DerivesPolyphonyUnisonAndPriorityOncePerCall)
{
    auto engine = makeEngine (44100.0f);
    // Unison asks for 4 voices per note but polyphony is 2, so the allocator must get 2. Priority
    // value 2 must map to lowNote.
    set (*engine, AnalogParam::voices, 2.0f);
    set (*engine, AnalogParam::unisonEnabled, 1.0f);
    set (*engine, AnalogParam::unisonVoices, 4.0f);
    set (*engine, AnalogParam::voicePriority, 2.0f);
    engine->process (nullptr, nullptr, 0, 120.0, 0.0);

    EXPECT_EQ (engine->getVoiceAllocator().getPolyphony(), 2);
    EXPECT_EQ (engine->getVoiceAllocator().getUnisonVoices(), 2) << "unison is capped by the voice count";
    EXPECT_EQ (engine->getVoiceAllocator().getPriority(), VoiceAllocator::Priority::lowNote);

    // With unison off, the allocator drops back to one voice per note on the next call.
    set (*engine, AnalogParam::unisonEnabled, 0.0f);
    engine->process (nullptr, nullptr, 0, 120.0, 0.0);
    EXPECT_EQ (engine->getVoiceAllocator().getUnisonVoices(), 1);
}

TEST (AnalogRender, MasterGainStartsAtTheNormalisedVolumeAfterResetAndGlidesToItsTarget)
{
    auto engine = makeEngine (44100.0f);
    // The gain is checked before any render, straight after makeEngine's reset. The renders below
    // each last one second, enough for the gain to glide onto its target.
    EXPECT_NEAR (engine->getMasterGain(), 0.9302325f, 1e-6f);

    // The default volume's target gain of 1 is reached within this first second.
    auto out = render (*engine, 44100, 32);
    EXPECT_NEAR (engine->getMasterGain(), 1.0f, 1e-4f) << "0 dB is a gain of 1";

    set (*engine, AnalogParam::masterVolume, 6.0f);
    render (*engine, 44100, 32);
    EXPECT_NEAR (engine->getMasterGain(), 1.9967f, 1e-3f);

    set (*engine, AnalogParam::masterVolume, -80.0f);
    render (*engine, 44100, 32);
    EXPECT_LT (engine->getMasterGain(), 1e-6f) << "-80 dB is silence";
}

//==============================================================================
// Note hand-over from other threads

TEST (AnalogRender, AResetDropsTheNotesSentBeforeItButKeepsThoseSentAfter)
{
    auto engine = makeEngine (44100.0f);
    float l[32], r[32];

    // Note 60 is queued before the reset and 64 after it. The one render applies all three in the
    // order sent, so only 64 survives in both the note queue and the allocator.
    engine->noteOn (0, 60, 100);
    engine->reset();
    engine->noteOn (0, 64, 100);
    engine->process (l, r, 32, 120.0, 0.0);

    EXPECT_EQ (engine->getNoteQueue().getKeyState (60).gate, 0);
    EXPECT_EQ (engine->getNoteQueue().getKeyState (64).gate, 1);
    EXPECT_EQ (engine->getNoteQueue().getHeldKeyCount(), 1);
    EXPECT_TRUE (engine->getVoiceAllocator().isHeld (64));
    EXPECT_FALSE (engine->getVoiceAllocator().isHeld (60));

    // This reset clears key 64, so the note-off that follows finds no held key and the held count
    // stays 0.
    engine->reset();
    engine->noteOff (0, 64); // after a reset no key is held: ignored
    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_EQ (engine->getNoteQueue().getHeldKeyCount(), 0);
}

TEST (AnalogRender, NotesAndResetsFromAnotherThreadArriveInOrder)
{
    auto engine = makeEngine (44100.0f);
    // The sender is joined before the first render, so all 102 commands are already queued and the
    // render drains them in the order sent.
    std::thread sender ([&] {
        for (int n = 0; n < 100; ++n)
            engine->noteOn (0, static_cast<char> (n), 100);
        engine->reset();
        engine->noteOn (0, 100, 90);
    });
    sender.join();

    float l[32], r[32];
    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_EQ (engine->getNoteQueue().getHeldKeyCount(), 1);
    // Velocity 90 marks the note sent after the reset; the reset must have dropped all 100 earlier
    // note-ons, keys 0 to 99.
    EXPECT_EQ (engine->getNoteQueue().getKeyState (100).velocity, 90);
}

TEST (AnalogRender, RepeatedResetsWhileNothingRendersNeverCrowdOutTheNotesAfterThem)
{
    // The sound-off switch resets once per audio block and renders nothing.
    auto engine = makeEngine (44100.0f);
    engine->noteOn (0, 62, 100);
    // Sends four times the queue's capacity in resets with nothing rendered in between. The
    // note-on after them must still be delivered, so piled-up resets may not use up the room the
    // note needs.
    for (std::size_t n = 0; n < 4 * EngineCommandQueue::capacity; ++n)
        engine->reset();
    engine->noteOn (0, 60, 100);

    float l[32], r[32];
    engine->process (l, r, 32, 120.0, 0.0);
    EXPECT_TRUE (engine->getVoiceAllocator().isHeld (60));
    EXPECT_FALSE (engine->getVoiceAllocator().isHeld (62)) << "reset after it";
}

// Ten rounds of every key from 36 to 95 pressed, then released: 1200 events
// between two renders, as a sequencer may write them, ending with no key held
// once the block after the burst's has let its short notes go. From the
// thread that renders (the processor's MIDI dispatch) nothing of it may be
// lost; from any other thread the note-offs at least must all arrive,
// whatever the command queue holds.
TEST (AnalogRender, NoBurstOfNotesBetweenTwoRendersLeavesAKeyHeldFromAnyThread)
{
    // Each round presses keys 36 to 95 (60 keys) and then releases them, 120 events per round.
    // With endHeld the last round's releases are skipped, leaving 60 keys down.
    const auto sendBurst = [] (Analog& engine, int rounds, bool endHeld) {
        for (int round = 0; round < rounds; ++round)
        {
            for (int note = 36; note <= 95; ++note)
                engine.noteOn (0, static_cast<char> (note), 100);
            if (! endHeld || round < rounds - 1)
                for (int note = 36; note <= 95; ++note)
                    engine.noteOff (0, static_cast<char> (note));
        }
    };

    struct Case
    {
        const char* name;
        bool fromRenderThread;
        int rounds;
        bool endHeld; ///< the last round's keys stay down
    };

    const Case cases[] = {
        { "render thread, 1200 events", true, 10, false },
        { "render thread, 6000 events", true, 50, false },
        { "render thread, the last 60 keys held", true, 10, true },
        { "another thread, 1200 events", false, 10, false },
        { "another thread, 6000 events", false, 50, false },
    };

    for (const auto& c : cases)
    {
        auto engine = makeEngine (44100.0f);
        float l[32], r[32];
        // A render before the burst, so the burst falls between two renders.
        engine->process (l, r, 32, 120.0, 0.0);

        if (c.fromRenderThread)
            sendBurst (*engine, c.rounds, c.endHeld);
        else
            std::thread ([&] { sendBurst (*engine, c.rounds, c.endHeld); }).join();

        // The first render applies the burst and the second is the block after it; the counts are
        // read only after both.
        engine->process (l, r, 32, 120.0, 0.0);
        engine->process (l, r, 32, 120.0, 0.0);
        EXPECT_EQ (engine->getNoteQueue().getHeldKeyCount(), c.endHeld ? 60 : 0) << c.name;

        // The voice allocator is counted on its own, since it must agree with the note queue.
        int held = 0;
        for (int note = 0; note < 128; ++note)
            held += engine->getVoiceAllocator().isHeld (note) ? 1 : 0;
        EXPECT_EQ (held, c.endHeld ? 60 : 0) << c.name;
    }
}
