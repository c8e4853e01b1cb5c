#include "FactoryLibrary.h"
#include "support/SanitizerBuild.h"
#include "SoundCheck.h"

#include <cstdio>

using namespace factorytest;

namespace
{
/** The presets a player plays as a keyboard instrument (keys, mallets,
    plucked strings, electric pianos): their touch and their register are
    what their names promise. */
bool playedAsKeys (const factorypresets::SourcePreset& p) { return p.type == "Keys" || p.type == "Electric Piano"; }
} // namespace

// Every keyboard preset, as a player finds it: a hard stroke clearly louder
// than a soft one (middle C held at velocity 127 and at 20), and every key
// from two octaves below middle C to two above within a few dB of each other
// at velocity 100, as held loudness.
TEST (FactoryPlaying, KeyboardPresetsAnswerVelocityAndStayEvenOverTheKeyboard)
{
    installStagedLibrary();
    auto processor = startProcessor();

    std::printf ("%-28s %16s %16s %s\n", "preset", "velocity dB", "register dB", "quietest/loudest key");
    int checked = 0;
    const auto& presets = sourceLibrary().presets;
    for (size_t i = 0; i < presets.size(); i += (size_t) testsupport::roundStep (4))
    {
        const auto& source = presets[i];
        if (! playedAsKeys (source))
            continue;
        processor->selectPreset (-1.0f, source.name, {});
        ASSERT_EQ (processor->getPresetName(), source.name);

        const auto playing = soundcheck::playingOf (*processor);
        std::printf ("%-28s %16.1f %16.1f %d/%d\n", source.name.toRawUTF8(), playing.velocityRangeDb,
                     playing.registerSpreadDb, playing.quietestKey, playing.loudestKey);
        EXPECT_GE (playing.velocityRangeDb, soundcheck::leastVelocityRangeDb) << source.name;
        EXPECT_LE (playing.registerSpreadDb, soundcheck::registerSpreadLimitDb)
            << source.name << ": key " << playing.quietestKey << " against key " << playing.loudestKey;
        ++checked;
    }
    EXPECT_GT (checked, 0);
}
