#include <gtest/gtest.h>

#include "plugincore/processor/MidiBufferLayout.h"

#include <vector>

namespace midibuffer = KRPluginCore::midibuffer;

// The layout the player and the on-screen keys write and size by must be the
// framework's own: events appended by appendEvent give the same bytes as
// addEvent and read back through the buffer's iterator, and eventBytes is
// what each addEvent adds. Sizes of one to three bytes and one above 255 (both
// bytes of the size), positions above 65535 (all four bytes of the position).
TEST (MidiBufferLayout, AppendedEventsAreStoredAsTheFrameworksAddEventStoresThem)
{
    std::vector<juce::uint8> sysEx (300, 0x11);
    sysEx.front() = 0xF0;
    sysEx.back() = 0xF7;

    struct Event
    {
        std::vector<juce::uint8> bytes;
        int position;
    };

    const std::vector<Event> events {
        { { 0x90, 60, 100 }, 0 },
        { { 0xC3, 7 }, 0 },
        { { 0xF8 }, 31 },
        { sysEx, 4096 },
        { { 0x80, 60, 0 }, 70000 },
        { { 0xE1, 0x7F, 0x7F }, 0x01020304 },
    };

    juce::MidiBuffer byFramework, appended;
    for (const auto& event : events)
    {
        const auto numBytes = (int) event.bytes.size();
        const auto before = byFramework.data.size();
        ASSERT_TRUE (byFramework.addEvent (event.bytes.data(), numBytes, event.position));
        EXPECT_EQ (byFramework.data.size() - before, midibuffer::eventBytes (numBytes)) << numBytes << " bytes";

        midibuffer::appendEvent (appended, event.bytes.data(), numBytes, event.position);
    }

    EXPECT_TRUE (appended.data == byFramework.data) << "the same bytes";

    auto expected = events.begin();
    for (const auto metadata : appended)
    {
        ASSERT_NE (expected, events.end());
        EXPECT_EQ (metadata.samplePosition, expected->position);
        EXPECT_EQ (std::vector<juce::uint8> (metadata.data, metadata.data + metadata.numBytes), expected->bytes);
        ++expected;
    }
    EXPECT_EQ (expected, events.end()) << "every event read back";
}
