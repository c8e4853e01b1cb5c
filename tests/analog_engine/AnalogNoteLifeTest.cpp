#include <gtest/gtest.h>

#include "EngineRendering.h"
#include "support/SanitizerBuild.h"

#include <juce_core/juce_core.h>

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
}

/** Plays a setting the way a player would and records what the three
    properties need. */
struct NoteLife
{
    static constexpr double rate = 44100.0;
    static constexpr int callSize = 64;

    explicit NoteLife (const Setting& setting) : engine (makeEngine ((float) rate))
    {
        applySetting (*engine, setting);
    }

    float play (double seconds, std::function<void()> first = {})
    {
        if (first)
            first();
        const auto out = render (*engine, (int) (seconds * rate), callSize);
        return std::max (peak (out.left), peak (out.right));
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

/** The failures of one property, with the first few settings that broke it. */
struct Failures
{
    void add (const Setting& s, const juce::String& what)
    {
        if (++count <= 12)
            examples << "\n  " << s.describe() << ": " << what;
    }

    int count = 0;
    juce::String examples;
};
} // namespace

// Every combination of polyphony (1, few, 32), unison, glide, priority and
// both amplifiers' Legato, Free and Loop (amplifier 2 also off), played as a
// phrase (a held note with a second key over it), a rest, and single notes
// after the rest and after all-sound-off. Three properties for each:
//   - a note played from silence sounds, as loud as the phrase's first note;
//   - a released note ends: silence and every voice free from 30 ms after
//     the keys are up, except where an amplifier runs on after the key
//     (Free with Loop 2, 3 or 4), which must then still sound;
//   - all-sound-off silences, at rest and over a held note.
TEST (AnalogNoteLife, EverySettingSoundsFromSilenceEndsWhenReleasedAndFallsSilentOnAllSoundOff)
{
    Failures silentFromSilence, notEnded, stoppedRunningOn, notSilenced;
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
            if (runsOn && tail == 0.0f)
                stoppedRunningOn.add (s, when);
            if (! runsOn && (tail != 0.0f || ! life.everyVoiceFree()))
                notEnded.add (s, juce::String (when) + ", peak " + juce::String (tail));
        };

        const auto checkSilenced = [&] (const char* when) {
            life.play (0.005, [&] { engine.allSoundOff(); });
            const auto after = life.play (0.01);
            if (after != 0.0f || ! life.everyVoiceFree())
                notSilenced.add (s, juce::String (when) + ", peak " + juce::String (after));
        };

        const auto checkSounds = [&] (const char* when, float reference) {
            const auto level = life.play (0.01, [&] { engine.noteOn (0, 60, 100); });
            if (! (level > reference * 0.5f))
                silentFromSilence.add (s, juce::String (when) + ", peak " + juce::String (level) + " against " + juce::String (reference));
            return level;
        };

        // The phrase: 60 held, 64 over it, both let go.
        const auto first = checkSounds ("the phrase's first note", 0.1f);
        life.play (0.01, [&] { engine.noteOn (0, 64, 100); });
        life.play (0.01, [&] { engine.noteOff (0, 64); });
        life.play (0.03, [&] { engine.noteOff (0, 60); });
        checkEnded ("after the phrase");

        checkSilenced ("at rest");
        checkSounds ("a note after the rest", first);
        checkSilenced ("over a held note");
        engine.noteOff (0, 60);

        checkSounds ("a note after all-sound-off", first);
        life.play (0.03, [&] { engine.noteOff (0, 60); });
        checkEnded ("after a single note");
    }

    const auto report = [checked] (const Failures& f) {
        return juce::String (f.count) + " of " + juce::String (checked) + " settings" + f.examples;
    };
    EXPECT_EQ (silentFromSilence.count, 0) << report (silentFromSilence);
    EXPECT_EQ (notEnded.count, 0) << report (notEnded);
    EXPECT_EQ (stoppedRunningOn.count, 0) << report (stoppedRunningOn);
    EXPECT_EQ (notSilenced.count, 0) << report (notSilenced);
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
