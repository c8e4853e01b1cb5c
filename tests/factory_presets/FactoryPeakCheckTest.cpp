#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <string>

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

/** A stroke the check plays, the limit it keeps and, for a drawn voicing,
    where it was drawn from. */
struct Stroke
{
    soundcheck::Performance take;
    float limit;
    std::string drawnFrom;
};

int keysOf (const soundcheck::Performance& take)
{
    return (int) std::count_if (take.events.begin(), take.events.end(),
                                [&] (const auto& e) { return e.on && e.seconds == take.events.front().seconds; });
}

float dB (float gain) { return 20.0f * std::log10 (gain + 1.0e-12f); }

/** The take of a class nearest its limit is played again at this many more
    moments. */
constexpr int moreMoments = 24;
} // namespace

class FactoryPeaks : public ::testing::TestWithParam<size_t>
{
};

// One preset, played from a fresh engine each time in every way a player may
// strike it: every key on its own at velocity 127 and chords struck again
// while the last still rings (soundcheck::strokeClasses), and chords of one
// to eight keys drawn at random from fixed seeds over the whole keyboard, in
// any voicing, at any velocity the player's bound covers
// (soundcheck::randomVoicings). Each stroke comes at a moment of its own
// (random state, LFO phases, place in the engine's blocks), as a player's
// does, and the one of each class nearest its limit comes again at more
// moments. Every stroke stays below its limit (soundcheck::limitFor); a
// voicing that does not names its keys, velocity and seed, so that it
// replays. Drums and effects are held to it too: a
// player may strike a chord on any preset. One test per preset, so that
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

    // Plays a class of strokes, each against its limit, then the one that
    // came nearest its limit again at more moments.
    const auto check = [&] (const char* name, const std::vector<Stroke>& strokes) {
        float nearest = -1.0e9f, loudest = 0.0f;
        size_t at = 0;
        const auto play = [&] (size_t i, const char* again) {
            const auto& stroke = strokes[i];
            const auto p = soundcheck::peakOf (*processor, stroke.take, source.tailSeconds, soundcheck::momentNumber (moment++));
            EXPECT_LT (p, stroke.limit) << source.name << ", " << name << ": " << dB (p) << " dBFS, "
                                        << soundcheck::describe (stroke.take) << stroke.drawnFrom << again;
            return p;
        };
        for (size_t i = 0; i < strokes.size(); ++i)
            if (const auto p = play (i, ""); dB (p) - dB (strokes[i].limit) > nearest)
            {
                nearest = dB (p) - dB (strokes[i].limit);
                loudest = p;
                at = i;
            }
        for (int again = 0; again < moreMoments; ++again)
            loudest = std::max (loudest, play (at, ", again"));

        std::printf ("%-28s %-13s %7.2f dBFS (limit %5.1f)  %s%s\n", source.name.toRawUTF8(), name, dB (loudest),
                     dB (strokes[at].limit), soundcheck::describe (strokes[at].take).c_str(), strokes[at].drawnFrom.c_str());
    };

    for (const auto& strokes : soundcheck::strokeClasses())
    {
        std::vector<Stroke> fixed;
        for (const auto& take : strokes.takes)
            fixed.push_back ({ take, strokes.limit, {} });
        check (strokes.name, fixed);
    }

    std::vector<Stroke> voicings;
    for (const auto seed : soundcheck::voicingSeeds)
    {
        const auto drawn = soundcheck::randomVoicings (seed, soundcheck::voicingsPerSeed);
        for (size_t i = 0; i < drawn.size(); ++i)
            voicings.push_back ({ drawn[i], soundcheck::limitFor (keysOf (drawn[i]), drawn[i].velocity),
                                  ", seed " + juce::String::toHexString ((juce::int64) seed).toStdString() + " voicing "
                                      + std::to_string (i) });
    }
    check ("voicings", voicings);
}

INSTANTIATE_TEST_SUITE_P (EveryPreset, FactoryPeaks, ::testing::ValuesIn (checkedPresets()), presetTestName);
