#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cmath>
#include <cstdio>

using namespace factorytest;

namespace
{
/** Every preset; every eighth in a sanitizer build, where a preset takes a
    few minutes and a program's half must end within ten. */
std::vector<size_t> checkedPresets()
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < sourceLibrary().presets.size(); i += (size_t) testsupport::roundStep (8))
        indices.push_back (i);
    return indices;
}

std::string presetTestName (const ::testing::TestParamInfo<size_t>& info)
{
    std::string name;
    for (const auto c : sourceLibrary().presets[info.param].name.fromFirstOccurrenceOf ("HN - ", false, false))
        if (juce::CharacterFunctions::isLetterOrDigit (c))
            name += (char) c;
    return name;
}

/** "keys 66-73-78-82", and for a restruck chord how often it comes. */
std::string describe (const soundcheck::Performance& take)
{
    std::string keys;
    double again = 0.0;
    for (const auto& e : take.events)
    {
        if (! e.on)
            continue;
        if (e.seconds == take.events.front().seconds)
            keys += (keys.empty() ? "keys " : "-") + std::to_string (e.note);
        else if (again == 0.0)
            again = e.seconds - take.events.front().seconds;
    }
    return again > 0.0 ? keys + " struck every " + juce::String (again, 2).toStdString() + " s" : keys;
}

float dB (float gain) { return 20.0f * std::log10 (gain + 1.0e-12f); }

/** The loudest take of a class is played again at this many more moments. */
constexpr int moreMoments = 24;
} // namespace

class FactoryPeaks : public ::testing::TestWithParam<size_t>
{
};

// One preset, played from a fresh engine each time in every way a player may
// strike it (soundcheck::strokeClasses): every key on its own at velocity
// 127, chords of four keys spread and close from the bass to the treble at
// velocity 100 and 127, chords of six keys, and chords struck again while
// the last still rings. Each stroke comes at a moment of its own (random
// state, LFO phases, place in the engine's blocks), as a player's does, and
// the loudest of each class comes again at more moments. The loudest peak
// of each class stays below its limit. Drums and effects are held to it too:
// a player may strike a chord on any preset. One test per preset, so that
// CTest can play them side by side.
TEST_P (FactoryPeaks, StayBelowTheirLimitsForEveryStrokeOnEveryKey)
{
    installStagedLibrary();
    auto processor = startProcessor();
    const auto& source = sourceLibrary().presets[GetParam()];
    processor->selectPreset (-1.0f, source.name, {});
    ASSERT_EQ (processor->getPresetName(), source.name);

    // Moments are numbered on from a start of the preset's own, so that no
    // two strokes of the library meet the same one.
    auto moment = (std::uint64_t) GetParam() << 32;
    for (const auto& strokes : soundcheck::strokeClasses())
    {
        float loudest = 0.0f;
        size_t at = 0;
        for (size_t i = 0; i < strokes.takes.size(); ++i)
            if (const auto p = soundcheck::peakOf (*processor, strokes.takes[i], source.tailSeconds, soundcheck::momentNumber (moment++));
                p > loudest)
            {
                loudest = p;
                at = i;
            }
        for (int again = 0; again < moreMoments; ++again)
            loudest = std::max (loudest, soundcheck::peakOf (*processor, strokes.takes[at], source.tailSeconds,
                                                             soundcheck::momentNumber (moment++)));

        const auto where = describe (strokes.takes[at]);
        std::printf ("%-28s %-13s %7.2f dBFS  %s\n", source.name.toRawUTF8(), strokes.name, dB (loudest), where.c_str());
        EXPECT_LT (loudest, strokes.limit) << source.name << ", " << strokes.name << ": " << dB (loudest) << " dBFS, " << where;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPreset, FactoryPeaks, ::testing::ValuesIn (checkedPresets()), presetTestName);
