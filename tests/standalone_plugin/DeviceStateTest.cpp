// What the terminal says as the devices change: every change of what plays
// (the device, its rate, its block size), by the player's pick or by
// itself, once; a new notice once.

#include <gtest/gtest.h>

#include "standalone_plugin/DeviceState.h"

using standalone::DeviceState;

namespace terminallines
{
// Builds a DeviceState field by field so each table row reads as device, rate, block size and
// notice. An empty device name with rate and size 0 stands for nothing playing.
DeviceState state (const char* playing, double rate, int size, const char* notice)
{
    DeviceState s;
    s.playing = playing;
    s.rate = rate;
    s.bufferSize = size;
    s.notice = notice;
    return s;
}

// The state most rows end in. Because of it, the first three rows show that a new device, a new
// rate or a new block size each yield this same single line.
const char* const cardLine = "Velmora plays through ALSA (card), 48000 Hz, 256 samples per block.";
// As the notice before and none now, it gives only cardLine, so a notice that goes away is not
// said. As a new notice after "x", it comes out ahead of cardLine.
const char* const fallBack = "The audio device JACK (system) is not there. Velmora plays through ALSA (card) until it comes.";
const char* const pickedNone = "No audio device is chosen, so Velmora plays no sound.";
} // namespace terminallines

// Joined strings are compared so that a mismatch shows every line at once. Each failure is tagged
// with its row's name.
TEST (DeviceState, TheTerminalSaysWhatPlaysWheneverThatChangesAndEachNewNotice)
{
    using namespace terminallines;

    // `lines` is what `now.terminalLinesSince (before)` must return, in order. An empty list means
    // the terminal says nothing.
    struct Row
    {
        const char* name;
        DeviceState before, now;
        juce::StringArray lines;
    };

    // clang-format off
    const Row rows[] = {
        { "the player picks another device", state ("JACK (system)", 48000, 256, ""), state ("ALSA (card)", 48000, 256, ""), { cardLine } },
        { "the rate changes", state ("ALSA (card)", 44100, 256, ""), state ("ALSA (card)", 48000, 256, ""), { cardLine } },
        { "the block size changes", state ("ALSA (card)", 48000, 512, ""), state ("ALSA (card)", 48000, 256, ""), { cardLine } },
        { "the player picks the fall-back that plays", state ("ALSA (card)", 48000, 256, fallBack), state ("ALSA (card)", 48000, 256, ""), { cardLine } },
        { "a fall-back starts in place of the chosen device", state ("", 0, 0, "x"), state ("ALSA (card)", 48000, 256, fallBack), { fallBack, cardLine } },
        { "the player picks none", state ("ALSA (card)", 48000, 256, ""), state ("", 0, 0, pickedNone), { pickedNone } },
        { "nothing the terminal tells changes", state ("ALSA (card)", 48000, 256, ""), state ("ALSA (card)", 48000, 256, ""), {} },
    };
    // clang-format on

    for (const auto& row : rows)
        EXPECT_EQ (row.now.terminalLinesSince (row.before).joinIntoString ("\n"), row.lines.joinIntoString ("\n")) << row.name;
}
