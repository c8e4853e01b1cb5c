#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cmath>
#include <cstdio>

using namespace factorytest;

// Every factory preset, played as its type is played (a held chord, a legato
// phrase, a bass line, drum hits, a fast sequence or one held note), through
// the real processor: audible, finite, no DC, below the peak limit and silent
// again after its stated tail. And all presets within a few dB of each other
// as a player hears them (a note and a chord held at velocity 100), the
// library's median no quieter than it was.
TEST (FactorySoundCheck, EveryPresetIsAudibleCleanBoundedAndLevelMatched)
{
    installStagedLibrary();
    auto processor = startProcessor();

    struct Row
    {
        juce::String name;
        soundcheck::Measurement m;
        float playerLoudnessDb;
    };
    std::vector<Row> rows;

    const auto& presets = sourceLibrary().presets;
    for (size_t i = 0; i < presets.size(); i += (size_t) testsupport::roundStep (4))
    {
        const auto& source = presets[i];
        processor->selectPreset (-1.0f, source.name, {});
        ASSERT_EQ (processor->getPresetName(), source.name);

        const auto m = soundcheck::play (*processor, soundcheck::performanceFor (source.check), source.tailSeconds);
        rows.push_back ({ source.name, m, soundcheck::playerLoudnessDb (*processor) });

        EXPECT_TRUE (m.finite) << source.name;
        EXPECT_GT (m.loudnessDb, soundcheck::audibleLoudnessDb) << source.name;
        EXPECT_LT (m.peak, soundcheck::peakLimit) << source.name;
        EXPECT_LT (std::abs (m.dcOffset), soundcheck::dcLimit) << source.name;
        EXPECT_LT (m.peakAfterTail, soundcheck::silenceLimit) << source.name << " still sounds " << source.tailSeconds << " s after key-up";
    }

    std::sort (rows.begin(), rows.end(), [] (const Row& a, const Row& b) { return a.playerLoudnessDb > b.playerLoudnessDb; });
    std::printf ("%-28s %10s %10s %9s %9s %12s\n", "preset", "held dBFS", "type dBFS", "peak dBFS", "dc", "after tail");
    for (const auto& r : rows)
        std::printf ("%-28s %10.2f %10.2f %9.2f %9.5f %12.2e\n", r.name.toRawUTF8(), r.playerLoudnessDb, r.m.loudnessDb,
                     20.0f * std::log10 (r.m.peak + 1.0e-12f), r.m.dcOffset, r.m.peakAfterTail);

    ASSERT_FALSE (rows.empty());
    const auto spread = rows.front().playerLoudnessDb - rows.back().playerLoudnessDb;
    const auto median = 0.5f * (rows[(rows.size() - 1) / 2].playerLoudnessDb + rows[rows.size() / 2].playerLoudnessDb);
    std::printf ("loudest %s %.2f dBFS, median %.2f dBFS, quietest %s %.2f dBFS, spread %.2f dB\n",
                 rows.front().name.toRawUTF8(), rows.front().playerLoudnessDb, median, rows.back().name.toRawUTF8(),
                 rows.back().playerLoudnessDb, spread);
    EXPECT_LE (spread, soundcheck::loudnessSpreadDb);
    if (rows.size() == presets.size())
    {
        EXPECT_GE (median, soundcheck::medianLoudnessFloorDb);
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
