// User banks found again and deleted from the names the library lists: the
// disk decides what the lists show, and nothing leaves the presets folder.

#include "PresetStoreFixture.h"

#include "support/ScopedUndeletable.h"

namespace storetest
{
namespace
{
struct PresetBanks : StoreFolders
{
    /** `folder`/`name` joined by hand: juce::File::getChildFile takes a
        leading "~" for a home folder ("~nobody" is the home of the user
        nobody). */
    static juce::File at (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + "/" + name);
    }

    void listen (RecordingStore& store)
    {
        store.setProblemReporter ([this] (const juce::String& title, const juce::String& message) {
            reported.add (title + ": " + message);
        });
    }

    juce::StringArray reported;
};

TEST_F (PresetBanks, ABankListedFromDiskIsFoundAgainByListingNeverByItsNameAsAPath)
{
    const auto odd = at (userPresets(), "~nobody");
    writePreset (odd.getChildFile ("Pad.Velmora"));
    writePreset (userPresets().getChildFile ("Keep/Lead.Velmora"));

    RecordingStore store;
    store.initializePresetsInfo();

    juce::File file;
    ASSERT_TRUE (store.getUserPresetFile ("New", "~nobody", file).wasOk());
    EXPECT_EQ (file.getParentDirectory(), odd);

    EXPECT_TRUE (store.deleteUserBank ("~nobody").wasOk());
    EXPECT_FALSE (odd.exists());
    EXPECT_TRUE (userPresets().getChildFile ("Keep/Lead.Velmora").existsAsFile());
    EXPECT_EQ (store.bankNames, juce::StringArray ("Keep"));
    EXPECT_EQ (store.userPresetNames, juce::StringArray ("Lead"));

    // A new bank of such a name is still refused: the name rules guard what
    // the program writes.
    EXPECT_TRUE (KRPresetHandler::getBankFolder ("~root", file).failed());
}

TEST_F (PresetBanks, ADeletionThatFailsOnDiskKeepsListedWhatIsLeftAndSaysSo)
{
    struct Case
    {
        const char* what;
        const char* undeletable; // below the bank folder
        juce::StringArray presetsLeft;
    };

    const Case cases[] = {
        { "a sub-folder that cannot be emptied", "Samples", {} },
        { "the bank folder itself", "", { "Kick", "Snare" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetUp();
        reported.clear();

        const auto drums = userPresets().getChildFile ("Drums");
        writePreset (drums.getChildFile ("Kick.Velmora"));
        writePreset (drums.getChildFile ("Snare.Velmora"));
        writeText (drums.getChildFile ("Samples/kick.wav"), "RIFF");
        writePreset (userPresets().getChildFile ("Keep/Lead.Velmora"));

        RecordingStore store;
        store.initializePresetsInfo();
        store.AddToFavourites ("Kick", "Drums");
        listen (store);

        {
            testsupport::ScopedUndeletable stuck (drums.getChildFile (c.undeletable));
            if (! stuck.active)
                GTEST_SKIP() << "the file system cannot make a folder undeletable";

            EXPECT_TRUE (store.deleteUserBank ("Drums").failed());
        }

        EXPECT_TRUE (drums.isDirectory());
        EXPECT_TRUE (store.bankNames.contains ("Drums")) << "its folder is still there";
        EXPECT_EQ (store.bankMap["Drums"].size(), c.presetsLeft.size());
        auto listed = store.userPresetNames, expected = c.presetsLeft;
        expected.add ("Lead");
        listed.sort (false);
        expected.sort (false);
        EXPECT_EQ (listed, expected);
        EXPECT_EQ (store.isInFavouritesList ("Kick", "Drums"), c.presetsLeft.contains ("Kick"));
        ASSERT_EQ (reported.size(), 1);
        EXPECT_TRUE (reported[0].startsWith ("Delete Bank: The bank \"Drums\" could not be deleted")) << reported[0];
    }
}
}
}
