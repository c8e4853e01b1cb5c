#include <gtest/gtest.h>

#include "EngineRendering.h"
#include "support/SanitizerBuild.h"

#include <juce_core/juce_core.h>

#include <map>

using namespace engine_rendering;
namespace P = AnalogParam;

namespace
{
/** One amplifier's envelope behaviour: off, or its Legato, Free and Loop. */
struct AmpShape
{
    bool enabled = false, legato = false, free = false;
    int loop = 1;

    /** A free-running envelope that loops goes on after the key for ever:
        with Loop 2 and 3 its gate stays open while it cycles through the
        stages that keep it open, with Loop 4 its attack-release cycles
        repeat. Only Loop 1 (a one-shot) ends by itself. */
    bool runsOnAfterTheKey() const { return enabled && free && loop > 1; }

    juce::String describe() const
    {
        if (! enabled)
            return "off";
        return juce::String (legato ? "legato " : "") + (free ? "free " : "") + "loop " + juce::String (loop);
    }
};

struct Setting
{
    int voices;
    bool unison, glide;
    int priority;
    AmpShape amp1, amp2;

    juce::String describe() const
    {
        return "voices " + juce::String (voices) + (unison ? ", unison 4" : "") + (glide ? ", glide" : "") + ", priority "
             + juce::String (priority) + ", amp 1 " + amp1.describe() + ", amp 2 " + amp2.describe();
    }
};

std::vector<AmpShape> everyAmpShape (bool includingOff)
{
    std::vector<AmpShape> list;
    if (includingOff)
        list.push_back ({});
    for (const bool legato : { false, true })
        for (const bool free : { false, true })
            for (int loop = 1; loop <= 4; ++loop)
                list.push_back ({ true, legato, free, loop });
    return list;
}

std::vector<Setting> everySetting()
{
    std::vector<Setting> settings;
    for (const int voices : { 1, 4, 32 })
        for (const bool unison : { false, true })
            for (const bool glide : { false, true })
                for (const int priority : { 1, 2, 3 })
                    for (const auto& amp1 : everyAmpShape (false))
                        for (const auto& amp2 : everyAmpShape (true))
                            settings.push_back ({ voices, unison, glide, priority, amp1, amp2 });
    return settings;
}

/** A sine on both filter paths with the shortest envelopes, so that every
    note that ends has ended 20 ms after its key (a one-shot's whole course,
    or Loop 4's one cycle after the key, takes 15 ms). */
void applySetting (Analog& engine, const Setting& s)
{
    useSinePatch (engine);
    set (engine, P::osc1F1F2, 0.5f);
    set (engine, P::keyboardError, 0.0f);
    set (engine, P::voices, static_cast<float> (s.voices));
    set (engine, P::voicePriority, static_cast<float> (s.priority));
    set (engine, P::unisonEnabled, s.unison ? 1.0f : 0.0f);
    set (engine, P::unisonVoices, 4.0f);
    set (engine, P::unisonDetune, 0.0f);
    set (engine, P::unisonDelay, 0.0f);
    set (engine, P::glissandoEnabled, s.glide ? 1.0f : 0.0f);
    set (engine, P::glissandoTime, 5.0f);

    const auto shape = [&engine] (const AmpShape& a, P::Index enabled, P::Index first) {
        // The amplifier rows from "Level" on keep one order for both amplifiers.
        const auto row = [first] (P::Index of) { return static_cast<P::Index> (first + (of - P::amp1Level)); };
        set (engine, enabled, a.enabled ? 1.0f : 0.0f);
        set (engine, row (P::amp1Level), 0.0f);
        set (engine, row (P::amp1Legato), a.legato ? 1.0f : 0.0f);
        set (engine, row (P::amp1Free), a.free ? 1.0f : 0.0f);
        set (engine, row (P::amp1Loop), static_cast<float> (a.loop));
        set (engine, row (P::amp1Attack), 5.0f);
        set (engine, row (P::amp1Decay), 5.0f);
        set (engine, row (P::amp1Sustain), 0.6f);
        set (engine, row (P::amp1Release), 5.0f);
        set (engine, row (P::amp1VelEnv), 0.0f);
    };
    shape (s.amp1, P::amp1Enabled, P::amp1Level);
    shape (s.amp2, P::amp2Enabled, P::amp2Level);

    // Each amplifier on a channel of its own, so each is heard on its own.
    set (engine, P::amp1Pan, -50.0f);
    set (engine, P::amp2Pan, 50.0f);
}

/** The peaks of the two channels: amplifier 1 left, amplifier 2 right. */
struct AmpLevels
{
    float amp1 = 0.0f, amp2 = 0.0f;
};

/** Plays a setting the way a player would and measures each amplifier on
    its own channel. */
struct NoteLife
{
    static constexpr double rate = 44100.0;
    static constexpr int callSize = 64;

    explicit NoteLife (const Setting& setting) : engine (makeEngine ((float) rate))
    {
        applySetting (*engine, setting);
    }

    /** Renders `seconds` (after `first`, if given) and returns the peak of
        each channel from `fromSeconds` on. */
    AmpLevels play (double seconds, std::function<void()> first = {}, double fromSeconds = 0.0)
    {
        if (first)
            first();
        const auto out = render (*engine, (int) (seconds * rate), callSize);
        const int from = (int) (fromSeconds * rate);
        return { peak (out.left, from), peak (out.right, from) };
    }

    bool everyVoiceFree() const
    {
        for (int v = 0; v < Analog::numVoices; ++v)
            if (! engine->getVoice (v).isFree())
                return false;
        return true;
    }

    std::unique_ptr<Analog> engine;
};

/** The checks of one property: how many failed, in how many settings and
    at which point of the play, and the first few failures. */
struct Failures
{
    void check (bool passed, size_t setting, const Setting& s, const juce::String& when, const juce::String& detail = {})
    {
        ++checks;
        if (passed)
            return;

        if (++count <= 12)
            examples << "\n  " << s.describe() << ": " << when << detail;
        ++countsByWhen[when];
        if (setting != lastSetting)
            ++settings;
        lastSetting = setting;
    }

    juce::String report (int settingsChecked) const
    {
        juce::String text = juce::String (count) + " of " + juce::String (checks) + " checks, in " + juce::String (settings)
                          + " of " + juce::String (settingsChecked) + " settings:";
        for (const auto& [when, n] : countsByWhen)
            text << "\n  " << n << " " << when;
        return text << examples;
    }

    int checks = 0, count = 0, settings = 0;
    size_t lastSetting = (size_t) -1;
    std::map<juce::String, int> countsByWhen;
    juce::String examples;
};
} // namespace

// Every combination of polyphony (1, few, 32), unison, glide, priority and
// both amplifiers' Legato, Free and Loop (amplifier 2 also off), played as a
// phrase (a held note with a second key over it), then single notes: after a
// rest, 2 ms after a key-up (while a release sounds), after all-sound-off at
// rest and after all-sound-off over a held note. The amplifiers are panned
// apart, so each is heard on its own. Three properties for each:
//   - a note played after a rest or all-sound-off sounds on every amplifier
//     that is on, each at least half as loud as on the phrase's first note
//     (measured after a steal fade has ended, so the old note cannot stand in
//     for the new one);
//   - a released note ends: silence and every voice free from 30 ms after
//     the keys are up, except where an amplifier runs on after the key
//     (Free with Loop 2, 3 or 4), which must then still sound;
//   - all-sound-off silences, at rest and over a held note.
TEST (AnalogNoteLife, EverySettingSoundsOnEachAmplifierAfterARestEndsWhenReleasedAndFallsSilentOnAllSoundOff)
{
    Failures silent, notEnded, stoppedRunningOn, notSilenced;
    const auto settings = everySetting();

    // A sanitizer build takes every 16th setting: the table's dimensions run
    // 17 and 16 deep inside, so every value of each still comes up.
    int checked = 0;
    for (size_t i = 0; i < settings.size(); i += (size_t) testsupport::roundStep (16), ++checked)
    {
        const auto& s = settings[i];
        NoteLife life (s);
        auto& engine = *life.engine;
        const bool runsOn = s.amp1.runsOnAfterTheKey() || s.amp2.runsOnAfterTheKey();

        const auto checkEnded = [&] (const char* when) {
            const auto tail = life.play (0.01);
            const auto loudest = std::max (tail.amp1, tail.amp2);
            if (runsOn)
                stoppedRunningOn.check (loudest > 0.0f, i, s, when);
            else
                notEnded.check (loudest == 0.0f && life.everyVoiceFree(), i, s, when, ", peak " + juce::String (loudest));
        };

        const auto checkSilenced = [&] (const char* when) {
            life.play (0.005, [&] { engine.allSoundOff(); });
            const auto after = life.play (0.01);
            const auto loudest = std::max (after.amp1, after.amp2);
            notSilenced.check (loudest == 0.0f && life.everyVoiceFree(), i, s, when, ", peak " + juce::String (loudest));
        };

        const auto play60 = [&] { engine.noteOn (0, 60, 100); };

        // A note on 60, measured from 3 ms on (a steal fade has ended by
        // then); each amplifier that is on must reach half its reference.
        const auto checkSounds = [&] (const char* when, AmpLevels reference) {
            const auto level = life.play (0.01, play60, 0.003);
            const auto check = [&] (const AmpShape& a, const char* name, float got, float against) {
                if (a.enabled)
                    silent.check (got > against * 0.5f, i, s, juce::String (when) + ", " + name,
                                  " peaks " + juce::String (got) + " against " + juce::String (against));
            };
            check (s.amp1, "amplifier 1", level.amp1, reference.amp1);
            check (s.amp2, "amplifier 2", level.amp2, reference.amp2);
            return level;
        };

        // The phrase: 60 held, 64 over it, both let go.
        const auto first = checkSounds ("the phrase's first note", { 0.1f, 0.1f });
        life.play (0.01, [&] { engine.noteOn (0, 64, 100); });
        life.play (0.01, [&] { engine.noteOff (0, 64); });
        life.play (0.03, [&] { engine.noteOff (0, 60); });
        checkEnded ("after the phrase");

        // 40 ms after the key-up only an amplifier that runs on still
        // sounds; 2 ms after it, every release still sounds. A one-shot has
        // played out (in 15 ms, after a steal fade of 1.5 ms at most) before
        // either key-up.
        checkSounds ("a note after a rest", first);
        life.play (0.01);
        life.play (0.002, [&] { engine.noteOff (0, 60); });
        checkSounds ("a note 2 ms after a key-up", first);
        life.play (0.03, [&] { engine.noteOff (0, 60); });
        checkEnded ("after a note after a rest");

        checkSilenced ("at rest");
        checkSounds ("a note after all-sound-off at rest", first);
        checkSilenced ("over a held note");
        engine.noteOff (0, 60);

        checkSounds ("a note after all-sound-off over a held note", first);
        life.play (0.03, [&] { engine.noteOff (0, 60); });
        checkEnded ("after a single note");
    }

    EXPECT_EQ (silent.count, 0) << silent.report (checked);
    EXPECT_EQ (notEnded.count, 0) << notEnded.report (checked);
    EXPECT_EQ (stoppedRunningOn.count, 0) << stoppedRunningOn.report (checked);
    EXPECT_EQ (notSilenced.count, 0) << notSilenced.report (checked);
}

// One voice, amplifier 1 in Legato and Free, amplifier 2 off: the first note
// played its whole course, and every note after it stayed silent, because the
// voice took a note played from silence for a steal of a sounding voice and
// kept the played-out envelope for legato. Every note from silence starts
// its envelope, under each priority.
TEST (AnalogNoteLife, AMonoLegatoFreeAmplifierStartsEveryNotePlayedFromSilence)
{
    for (const float priority : { 1.0f, 2.0f, 3.0f })
    {
        SCOPED_TRACE ("priority " + std::to_string ((int) priority));
        auto engine = makeEngine (44100.0f);
        set (*engine, P::voices, 1.0f);
        set (*engine, P::voicePriority, priority);
        set (*engine, P::amp1Legato, 1.0f);
        set (*engine, P::amp1Free, 1.0f);

        std::vector<float> peaks;
        for (int note = 0; note < 3; ++note)
        {
            const auto out = render (*engine, 4 * 44100, 512, [&engine] (int sample) {
                if (sample == 0)
                    engine->noteOn (0, 57, 100);
                if (sample == 13312) // 0.3 s
                    engine->noteOff (0, 57);
            });
            peaks.push_back (peak (out.left));
        }

        ASSERT_GT (peaks[0], 0.1f);
        for (size_t i = 1; i < peaks.size(); ++i)
            EXPECT_NEAR (peaks[i], peaks[0], peaks[0] * 0.1f) << "note " << i + 1;
    }
}

// A chord played on a mono patch after a rest: its second key takes the
// voice over from the first while the first still waits for the steal fade.
// The second key came while a key was held, but the envelopes the voice
// still has are those from before the rest: every one starts, as for a
// single note after a rest. One amplifier is a legato one-shot that has
// played out; the other keeps the voice busy through the rest, running on
// (Free, Loop 2) or releasing (a rest of 2 ms). Each amplifier must reach
// half its level on the first note. The second key is the one the priority
// lets through (the higher under high-note priority, the lower under
// low-note priority).
TEST (AnalogNoteLife, AChordOnAMonoPatchAfterARestStartsEveryEnvelope)
{
    int rows = 0, failed = 0;
    juce::String failures;

    for (const int priority : { 1, 2, 3 })
        for (const bool unison : { false, true })
            for (const int legatoAmp : { 1, 2 })
                for (const bool otherRunsOn : { true, false })
                {
                    const AmpShape oneShot { true, true, true, 1 }, other { true, false, otherRunsOn, otherRunsOn ? 2 : 1 };
                    const Setting s { unison ? 4 : 1, unison, false, priority, legatoAmp == 1 ? oneShot : other, legatoAmp == 1 ? other : oneShot };
                    NoteLife life (s);
                    auto& engine = *life.engine;

                    const auto play60 = [&] { engine.noteOn (0, 60, 100); };
                    const auto playChord = [&] {
                        engine.noteOn (0, (char) (priority == 2 ? 64 : 60), 100);
                        engine.noteOn (0, (char) (priority == 2 ? 60 : 64), 100);
                    };

                    const auto first = life.play (0.03, play60, 0.003);
                    life.play (otherRunsOn ? 0.04 : 0.002, [&] { engine.noteOff (0, 60); });
                    const auto chord = life.play (0.012, playChord, 0.003);

                    ++rows;
                    if (! (chord.amp1 > first.amp1 * 0.5f && chord.amp2 > first.amp2 * 0.5f))
                    {
                        ++failed;
                        failures << "\n  " << s.describe() << ": peaks " << chord.amp1 << " and " << chord.amp2 << " against "
                                 << first.amp1 << " and " << first.amp2;
                    }
                }

    EXPECT_EQ (failed, 0) << failed << " of " << rows << " chords lost an amplifier" << failures;
}

namespace
{
/** A patch for the sweep across the end of a release: how many voices, which
    amplifiers, and what other keys do around the released note. */
struct ReleaseEndPatch
{
    const char* name;
    int voices;
    bool unison, amp1, amp2, amp1Legato;
    float releaseMs;
    int chordKey;   ///< a second key pressed and let go with the released note, or -1
    int heldBeside; ///< a key held throughout, or -1
};

/** One run: note 60 (and the patch's other keys) from sample 0, let go at
    `keyUp`, and note 67 at `noteOnAt`. The other keys play at velocity 1,
    48 dB below the notes measured (Vel_Env 8), so they cannot stand in for
    them. */
struct ReleaseEndRun
{
    static constexpr int callSize = 32; // the processor renders in chunks of 32

    ReleaseEndRun (const ReleaseEndPatch& patch, float rate) : engine (makeEngine (rate))
    {
        auto& e = *engine;
        useSinePatch (e);
        set (e, P::osc1F1F2, 0.5f);
        set (e, P::keyboardError, 0.0f);
        set (e, P::voices, (float) patch.voices);
        set (e, P::unisonEnabled, patch.unison ? 1.0f : 0.0f);
        set (e, P::unisonVoices, 4.0f);
        set (e, P::unisonDetune, 0.0f);
        set (e, P::unisonDelay, 0.0f);
        set (e, P::amp1Enabled, patch.amp1 ? 1.0f : 0.0f);
        set (e, P::amp2Enabled, patch.amp2 ? 1.0f : 0.0f);
        set (e, P::amp1Legato, patch.amp1Legato ? 1.0f : 0.0f);
        set (e, P::amp1Pan, -50.0f);
        set (e, P::amp2Pan, 50.0f);
        for (const auto first : { P::amp1Level, P::amp2Level })
        {
            const auto row = [first] (P::Index of) { return static_cast<P::Index> (first + (of - P::amp1Level)); };
            set (e, row (P::amp1Level), -24.0f);
            set (e, row (P::amp1Attack), 5.0f);
            set (e, row (P::amp1Sustain), 1.0f);
            set (e, row (P::amp1Release), patch.releaseMs);
            set (e, row (P::amp1VelEnv), 8.0f);
        }
    }

    /** Renders up to sample `to` in the processor's chunks. */
    void renderTo (int to)
    {
        std::vector<float> l ((size_t) callSize), r ((size_t) callSize);
        while (position < to)
        {
            const int n = std::min (callSize, to - position);
            engine->process (l.data(), r.data(), n, 120.0, 0.0);
            left.insert (left.end(), l.begin(), l.begin() + n);
            right.insert (right.end(), r.begin(), r.begin() + n);
            position += n;
        }
    }

    AmpLevels levels (int from, int to) const
    {
        AmpLevels a;
        for (int i = from; i < to; ++i)
        {
            a.amp1 = std::max (a.amp1, std::abs (left[(size_t) i]));
            a.amp2 = std::max (a.amp2, std::abs (right[(size_t) i]));
        }
        return a;
    }

    int busyVoices() const
    {
        int busy = 0;
        for (int v = 0; v < Analog::numVoices; ++v)
            busy += engine->getVoice (v).isFree() ? 0 : 1;
        return busy;
    }

    std::unique_ptr<Analog> engine;
    std::vector<float> left, right;
    int position = 0;
};
} // namespace

// A note-on that meets a voice just as the release of its last note ends
// sounds, wherever the end falls among the engine's blocks and the calls.
// The note on 67 comes at every sample from 160 before to 160 after the
// nominal end of 60's release (the key-up plus the release time), so it meets
// the voice still releasing (and takes it over with a steal fade), meets it
// in the block where the release ends, and meets it free. From 3 ms to 12 ms
// after its note-on, each amplifier that is on must be at least half as loud
// as on note 60 from silence. Mono and few-voice patches, at the engine's
// rate and at 48 kHz, where the engine's blocks and the calls never align.
TEST (AnalogNoteLife, ANoteOnAcrossTheEndOfAReleaseSoundsWhereverItFalls)
{
    // clang-format off
    const ReleaseEndPatch patches[] {
        { "1 voice, amplifier 1",                                1, false, true,  false, false, 10.0f,  -1, -1 },
        { "1 voice, amplifier 2 alone",                          1, false, false, true,  false, 10.0f,  -1, -1 },
        { "1 voice, both amplifiers, amplifier 1 in legato",     1, false, true,  true,  true,  10.0f,  -1, -1 },
        { "1 voice, a 150 ms release",                           1, false, true,  false, false, 150.0f, -1, -1 },
        { "4 voices, unison 4",                                  4, true,  true,  true,  false, 10.0f,  -1, -1 },
        { "2 voices, a two-key chord let go",                    2, false, true,  false, false, 10.0f,  64, -1 },
        { "2 voices, a key held beside",                         2, false, true,  false, false, 10.0f,  -1, 48 },
    };
    // clang-format on

    constexpr int sweep = 160;
    int runs = 0, failed = 0;
    juce::String failures;

    for (const auto& patch : patches)
    {
        for (const float rate : { 44100.0f, 48000.0f })
        {
            const int keyUp = (int) (0.02f * rate);
            const int nominalEnd = keyUp + (int) (patch.releaseMs * 0.001f * rate);
            const int from3ms = (int) (0.003f * rate), to12ms = (int) (0.012f * rate);
            int metReleasing = 0, metFree = 0, silent = 0, firstSilent = 0, lastSilent = 0;

            for (int d = -sweep; d <= sweep; d += testsupport::roundStep (4))
            {
                ReleaseEndRun run (patch, rate);
                auto& e = *run.engine;
                if (patch.heldBeside >= 0)
                    e.noteOn (0, (char) patch.heldBeside, 1);
                e.noteOn (0, 60, 127);
                if (patch.chordKey >= 0)
                    e.noteOn (0, (char) patch.chordKey, 1);

                run.renderTo (keyUp);
                e.noteOff (0, 60);
                if (patch.chordKey >= 0)
                    e.noteOff (0, (char) patch.chordKey);

                const int noteOnAt = nominalEnd + d;
                run.renderTo (noteOnAt);
                const int beside = patch.heldBeside >= 0 ? (patch.unison ? 4 : 1) : 0;
                (run.busyVoices() > beside ? metReleasing : metFree)++;
                e.noteOn (0, 67, 127);
                run.renderTo (noteOnAt + to12ms);

                const auto reference = run.levels (from3ms, to12ms);
                const auto level = run.levels (noteOnAt + from3ms, noteOnAt + to12ms);
                const bool sounds = (! patch.amp1 || level.amp1 > reference.amp1 * 0.5f)
                                 && (! patch.amp2 || level.amp2 > reference.amp2 * 0.5f);
                ++runs;
                if (! sounds)
                {
                    firstSilent = silent++ == 0 ? d : firstSilent;
                    lastSilent = d;
                }
            }

            failed += silent;
            if (silent > 0)
                failures << "\n  " << patch.name << ", " << rate << " Hz: " << silent << " silent, note-ons from "
                         << firstSilent << " to " << lastSilent << " samples from the release's end";

            // The sweep crossed the end: some note-ons met the release, some a free voice.
            EXPECT_GT (metReleasing, 0) << patch.name << ", " << rate << " Hz";
            EXPECT_GT (metFree, 0) << patch.name << ", " << rate << " Hz";
        }
    }

    EXPECT_EQ (failed, 0) << failed << " of " << runs << " note-ons silent" << failures;
}
