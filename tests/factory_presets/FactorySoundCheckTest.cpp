#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cmath>
#include <cstdio>

using namespace factorytest;

// Every factory preset, played as its type is played (a held chord, a legato
// phrase, a bass line, drum hits, a fast sequence or one held note), through
// the real processor: audible, finite, no DC, below the peak limit, silent
// again after its stated tail, and all presets within a few dB of each other.
TEST (FactorySoundCheck, EveryPresetIsAudibleCleanBoundedAndLevelMatched)
{
    installStagedLibrary();
    auto processor = startProcessor();

    struct Row
    {
        juce::String name;
        soundcheck::Measurement m;
    };
    std::vector<Row> rows;

    const auto& presets = sourceLibrary().presets;
    for (size_t i = 0; i < presets.size(); i += (size_t) testsupport::roundStep (4))
    {
        const auto& source = presets[i];
        processor->selectPreset (-1.0f, source.name, {});
        ASSERT_EQ (processor->getPresetName(), source.name);

        const auto m = soundcheck::play (*processor, soundcheck::performanceFor (source.check), source.tailSeconds);
        rows.push_back ({ source.name, m });

        EXPECT_TRUE (m.finite) << source.name;
        EXPECT_GT (m.loudnessDb, soundcheck::audibleLoudnessDb) << source.name;
        EXPECT_LT (m.peak, soundcheck::peakLimit) << source.name;
        EXPECT_LT (std::abs (m.dcOffset), soundcheck::dcLimit) << source.name;
        EXPECT_LT (m.peakAfterTail, soundcheck::silenceLimit) << source.name << " still sounds " << source.tailSeconds << " s after key-up";
    }

    std::sort (rows.begin(), rows.end(), [] (const Row& a, const Row& b) { return a.m.loudnessDb > b.m.loudnessDb; });
    std::printf ("%-28s %10s %9s %9s %12s\n", "preset", "loud dBFS", "peak dBFS", "dc", "after tail");
    for (const auto& r : rows)
        std::printf ("%-28s %10.2f %9.2f %9.5f %12.2e\n", r.name.toRawUTF8(), r.m.loudnessDb,
                     20.0f * std::log10 (r.m.peak + 1.0e-12f), r.m.dcOffset, r.m.peakAfterTail);

    ASSERT_FALSE (rows.empty());
    const auto spread = rows.front().m.loudnessDb - rows.back().m.loudnessDb;
    std::printf ("loudest %s %.2f dBFS, quietest %s %.2f dBFS, spread %.2f dB\n", rows.front().name.toRawUTF8(),
                 rows.front().m.loudnessDb, rows.back().name.toRawUTF8(), rows.back().m.loudnessDb, spread);
    EXPECT_LE (spread, soundcheck::loudnessSpreadDb);
}

// Every factory preset, struck hard and in chords, from silence each time:
// one key at velocity 127 on keys over the whole MIDI range, and the chord of
// the chord pattern at velocity 100 and at 127. The single key and the chord
// at 100 keep the peak limit; the chord at 127 stays below full scale. Drums
// and effects are held to it too: a player may strike a chord on any preset.
TEST (FactorySoundCheck, EveryPresetKeepsItsPeaksOnEveryKeyAndInChordsUpToFullVelocity)
{
    installStagedLibrary();
    auto processor = startProcessor();

    struct Check
    {
        const char* name;
        std::vector<soundcheck::Performance> takes; ///< each from silence; the loudest counts
        float limit;
    };

    std::vector<soundcheck::Performance> sweep;
    for (const auto key : soundcheck::sweptKeys())
        sweep.push_back (soundcheck::singleKey (key, 127));

    const auto chordAt = [] (int velocity) {
        auto chord = soundcheck::performanceFor (factorypresets::CheckPattern::chord);
        chord.velocity = velocity;
        return std::vector { chord };
    };

    const std::vector<Check> checks { { "key 127", sweep, soundcheck::peakLimit },
                                      { "chord 100", chordAt (100), soundcheck::peakLimit },
                                      { "chord 127", chordAt (127), soundcheck::fullScale } };

    const auto dB = [] (float gain) { return 20.0f * std::log10 (gain + 1.0e-12f); };
    std::printf ("%-28s", "peak dBFS");
    for (const auto& check : checks)
        std::printf (" %10s", check.name);
    std::printf (" %6s\n", "at key");

    const auto& presets = sourceLibrary().presets;
    for (size_t i = 0; i < presets.size(); i += (size_t) testsupport::roundStep (4))
    {
        const auto& source = presets[i];
        processor->selectPreset (-1.0f, source.name, {});
        ASSERT_EQ (processor->getPresetName(), source.name);
        std::printf ("%-28s", source.name.toRawUTF8());

        struct Loudest
        {
            float peak = 0.0f;
            int key = -1; ///< the first key of the loudest take
        };
        std::vector<Loudest> loudest;
        for (const auto& check : checks)
        {
            Loudest l;
            for (const auto& take : check.takes)
                if (const auto p = soundcheck::peakOf (*processor, take, source.tailSeconds); p > l.peak)
                    l = { p, take.events.front().note };
            loudest.push_back (l);
            std::printf (" %10.2f", dB (l.peak));
        }
        std::printf (" %6d\n", loudest.front().key);

        for (size_t c = 0; c < checks.size(); ++c)
            EXPECT_LT (loudest[c].peak, checks[c].limit)
                << source.name << ", " << checks[c].name << ": " << dB (loudest[c].peak) << " dBFS"
                << (checks[c].takes.size() > 1 ? " on key " + std::to_string (loudest[c].key) : "");
    }
}

// The first knob a player turns: the first filter's cutoff on the panel,
// turned down and then up from the default preset's own setting, the way the
// knob sets its parameter. Each time it stays where it was turned and the held
// chord comes out clearly darker, then clearly brighter.
TEST (FactorySoundCheck, TheCutoffKnobDarkensAndBrightensTheDefaultPreset)
{
    installStagedLibrary();
    auto processor = startProcessor();
    ASSERT_EQ (processor->getPresetName(), "HN - Quillon");
    // A player's first turn comes after the preset has finished loading
    // (until then the processor keeps parameter changes from the engine).
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! processor->presetLoading; }));

    const auto id = processor->guiXmlParser.getData ("KNOBS_VCF-1-CUTOFF").param;
    ASSERT_TRUE (id.isNotEmpty());
    auto* knob = processor->parametersById.at (id);
    const auto chord = soundcheck::performanceFor (factorypresets::CheckPattern::chord);

    // Spectral centroid of the chord held past its filter envelope's decay.
    const auto brightness = [&] {
        const auto take = soundcheck::render (*processor, chord, 1.0);
        return audiotake::spectralCentroid (audiotake::mix (take), (int) (1.5 * take.rate), (int) take.rate, take.rate);
    };

    const auto turnTo = [&] (float position) {
        knob->beginChangeGesture();
        knob->setValueNotifyingHost (position);
        knob->endChangeGesture();

        // The tree takes the value on the message thread; the processor then
        // sends it to the engine and applies the macros again.
        const auto value = knob->convertFrom0to1 (position);
        const auto inTree = processor->valueTreeState->getParameterAsValue (id);
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return std::abs ((float) inTree.getValue() - value) < 1.0e-3f * value; }))
            << id << " did not take " << value;
        EXPECT_NEAR (knob->getValue(), position, 1.0e-4f) << id << " sprang back";
    };

    const auto start = knob->getValue();
    const auto asSet = brightness();
    turnTo (start - 0.2f);
    const auto turnedDown = brightness();
    turnTo (start + 0.2f);
    const auto turnedUp = brightness();

    std::printf ("%s at %.3f: centroid %.0f Hz; at %.3f: %.0f Hz; at %.3f: %.0f Hz\n", id.toRawUTF8(), start, asSet,
                 start - 0.2f, turnedDown, start + 0.2f, turnedUp);
    EXPECT_LT (turnedDown, asSet / 1.25);
    EXPECT_GT (turnedUp, asSet * 1.25);
}
