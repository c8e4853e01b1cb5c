/*
 * Tests the preset-name rules with GoogleTest. checkName must accept ordinary and non-Latin names,
 * and must fail, with a message naming the field, on empty, dot, path, separator, control and
 * invisible formatting names. childInside must set its output only for a direct child of the
 * folder. normalise must trim and compose names so that equal-looking names compare equal.
 */
#include "preset_handling/store/PresetNameRules.h"

#include <gtest/gtest.h>

namespace
{
TEST (PresetNameRules, OrdinaryNamesAreAccepted)
{
    // The joiners some scripts and emoji need are not refused with the other
    // invisible characters.
    for (const auto* name : { "Warm Pad", "Lead 1", "a.b", "HN - Quillon", "Bass (old)", "Café Ünïcode",
                              "\xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xae\xd9\x88\xd8\xa7\xd9\x87\xd9\x85",
                              "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa4" })
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (presetnames::checkName (juce::String::fromUTF8 (name), "preset name").wasOk());
    }
}

// Each refused name must fail, and its error text must contain the field label passed in.
TEST (PresetNameRules, NamesThatCouldEscapeOrBreakTheFavouritesFileAreRefusedWithAMessage)
{
    const juce::String refused[] = { "", ".", "..", "../Drums", "a/b", "a\\b", "/etc", "~", "~root",
                                     ".hidden", "Pad;Lead", "Pad|Drums", "tab\there", "line\nbreak",
                                     juce::String::charToString (0x7f), juce::String::charToString (0x85),
                                     // Invisible formatting: a right-to-left override that
                                     // disguises "exe.daP" as "Pad.exe", a zero-width space,
                                     // a byte-order mark inside, a soft hyphen.
                                     juce::String::fromUTF8 ("\u202eexe.daP"), juce::String::fromUTF8 ("Pad\u200b"),
                                     juce::String::fromUTF8 ("Pa\ufeffd"), juce::String::fromUTF8 ("Pa\u00add") };

    for (const auto& name : refused)
    {
        // quoted() makes empty and whitespace-only names visible in the failure trace.
        SCOPED_TRACE (name.quoted().toStdString());
        const auto result = presetnames::checkName (name, "bank name");
        // ASSERT ends the test on the first name that is accepted, before it reads an error
        // message from a result that succeeded.
        ASSERT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains ("bank name"));
    }
}

TEST (PresetNameRules, ChildInsideGivesTheDirectChildOrLeavesTheResultAlone)
{
    const juce::File folder ("/tmp/velmora-presets");
    // The sentinel path lets the test see whether a failed call wrote to result.
    juce::File result ("/untouched");

    EXPECT_TRUE (presetnames::childInside (folder, "../outside", "bank name", result).failed());
    // A name that only escapes the folder once its ".." steps are resolved is refused as well.
    EXPECT_TRUE (presetnames::childInside (folder, "a/../../b", "bank name", result).failed());
    EXPECT_EQ (result, juce::File ("/untouched"));

    ASSERT_TRUE (presetnames::childInside (folder, "Drums", "bank name", result).wasOk());
    EXPECT_EQ (result, folder.getChildFile ("Drums"));
}

TEST (PresetNameRules, NamesAreComparedTrimmedAndComposed)
{
    const auto composed = juce::String::fromUTF8 ("Caf\xc3\xa9");
    const auto decomposed = juce::String::fromUTF8 ("Cafe\xcc\x81");
    // The two spellings differ as raw strings, so equality after normalise shows that composition
    // took place.
    ASSERT_NE (composed, decomposed);

    EXPECT_EQ (presetnames::normalise (decomposed), composed);
    // Surrounding spaces and tabs are removed in the same call that composes the accent.
    EXPECT_EQ (presetnames::normalise (" " + decomposed + "\t"), composed);
    EXPECT_EQ (presetnames::normalise (" Lead "), "Lead");
    EXPECT_EQ (presetnames::normalise ("Lead"), "Lead");
}
}
