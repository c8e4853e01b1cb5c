#include "preset_handling/store/PresetNameRules.h"

#include <gtest/gtest.h>

namespace
{
TEST (PresetNameRules, OrdinaryNamesAreAccepted)
{
    for (const auto* name : { "Warm Pad", "Lead 1", "a.b", "HN - Quillon", "Bass (old)", "Café Ünïcode" })
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (presetnames::checkName (juce::String::fromUTF8 (name), "preset name").wasOk());
    }
}

TEST (PresetNameRules, NamesThatCouldEscapeOrBreakTheFavouritesFileAreRefusedWithAMessage)
{
    const juce::String refused[] = { "", ".", "..", "../Drums", "a/b", "a\\b", "/etc", "~", "~root",
                                     ".hidden", "Pad;Lead", "Pad|Drums", "tab\there", "line\nbreak",
                                     juce::String::charToString (0x7f) };

    for (const auto& name : refused)
    {
        SCOPED_TRACE (name.quoted().toStdString());
        const auto result = presetnames::checkName (name, "bank name");
        ASSERT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("bank name"));
    }
}

TEST (PresetNameRules, ChildInsideGivesTheDirectChildOrLeavesTheResultAlone)
{
    const juce::File folder ("/tmp/velmora-presets");
    juce::File result ("/untouched");

    EXPECT_TRUE (presetnames::childInside (folder, "../outside", "bank name", result).failed());
    EXPECT_TRUE (presetnames::childInside (folder, "a/../../b", "bank name", result).failed());
    EXPECT_EQ (result, juce::File ("/untouched"));

    ASSERT_TRUE (presetnames::childInside (folder, "Drums", "bank name", result).wasOk());
    EXPECT_EQ (result, folder.getChildFile ("Drums"));
}
}
