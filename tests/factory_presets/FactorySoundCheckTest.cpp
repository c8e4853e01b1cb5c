#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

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
        ASSERT_EQ (processor->currentPresetName, source.name);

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
