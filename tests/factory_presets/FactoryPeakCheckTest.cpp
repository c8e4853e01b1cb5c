#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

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

/** The strokes of a class nearest their limit are played again, each at
    this many more moments: how loud a chord comes out moves by a dB or two
    with the moment it meets. */
constexpr int againNearest = 3;
constexpr int moreMoments = 8;

/** The rate the program runs at on the sound servers here: the engine's
    output is resampled to it, and what the resampler rebuilds between the
    engine's samples may peak above them. */
constexpr double deviceRate = 48000.0;
} // namespace

class FactoryPeaks : public ::testing::TestWithParam<size_t>
{
};

// One preset, played from a fresh engine each time in every way a player may
// strike it: every key on its own at velocity 127 (soundcheck::strokeClasses),
// and chords of one to eight keys drawn at random from fixed seeds over the
// whole keyboard, in any voicing (keys anywhere, clusters, a chord's tones
// stacked close or open), at any velocity the player's bound covers, struck
// one to three times while the last stroke still rings
// (soundcheck::randomVoicings). Each stroke comes at a moment of its own
// (random state: per-note deviations, noise, random LFOs; free LFO phases;
// place in the engine's blocks and the resampler's), as a player's does, and
// the few of each class nearest their limit come again at more moments. Every
// stroke stays below its limit (soundcheck::limitFor); a voicing that does not
// names its keys, velocity, strikes, seed and moment, so that it replays.
// Drums and effects are held to it too: a player may strike a chord on any
// preset. One test per preset, so that CTest can play them side by side.
TEST_P (FactoryPeaks, StayBelowTheirLimitsForEveryStrokeOnEveryKey)
{
    installStagedLibrary();
    auto processor = startProcessor (deviceRate);
    const auto& source = sourceLibrary().presets[GetParam()];
    processor->selectPreset (-1.0f, source.name, {});
    ASSERT_EQ (processor->getPresetName(), source.name);

    // Moments are numbered on from a start of the preset's own, so that no
    // two strokes of the library meet the same one.
    auto moment = (std::uint64_t) GetParam() << 32;

    // Plays a class of strokes, each against its limit, then the few that
    // came nearest their limits again at more moments.
    const auto check = [&] (const char* name, const std::vector<Stroke>& strokes) {
        const auto play = [&] (size_t i) {
            const auto& stroke = strokes[i];
            const auto at = moment++;
            const auto p = soundcheck::peakOf (*processor, stroke.take, source.tailSeconds, soundcheck::momentNumber (at));
            EXPECT_LT (p, stroke.limit) << source.name << ", " << name << ": " << dB (p) << " dBFS, "
                                        << soundcheck::describe (stroke.take) << stroke.drawnFrom << ", moment "
                                        << juce::String::toHexString ((juce::int64) at);
            return dB (p) - dB (stroke.limit);
        };
        std::vector<std::pair<float, size_t>> margins;
        for (size_t i = 0; i < strokes.size(); ++i)
            margins.push_back ({ play (i), i });
        std::sort (margins.begin(), margins.end(), std::greater<>());
        margins.resize (std::min (margins.size(), (size_t) againNearest));
        for (auto& [margin, i] : margins)
            for (int again = 0; again < moreMoments; ++again)
                margin = std::max (margin, play (i));

        const auto& [margin, i] = *std::max_element (margins.begin(), margins.end());
        std::printf ("%-28s %-13s %7.2f dBFS (limit %5.1f)  %s%s\n", source.name.toRawUTF8(), name,
                     margin + dB (strokes[i].limit), dB (strokes[i].limit), soundcheck::describe (strokes[i].take).c_str(),
                     strokes[i].drawnFrom.c_str());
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
