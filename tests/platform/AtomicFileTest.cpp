/*
 * Checks the atomic replacement of a file's text and the tidying of its temporaries. The fixture
 * makes a fresh folder from a TemporaryFile's path in SetUp and removes it whole in TearDown.
 * numberOfEntries counts what sits directly in that folder, which is how a test shows no temporary
 * was left beside the target. The tests cover a plain replacement, a failure under a size limit,
 * following or replacing links, the bound on name length and the pattern of a temporary's name.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/AtomicFile.h"
#include "support/ScopedFileSizeLimit.h"

namespace
{
namespace atomicfile = platform::atomicfile;

struct AtomicFileTest : ::testing::Test
{
    // Only this TemporaryFile's path is used. folder and target are built from it in declaration
    // order, so folderName must stay declared first.
    juce::TemporaryFile folderName;
    juce::File folder = folderName.getFile();
    juce::File target = folder.getChildFile ("Favorites");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Counts direct children only, files and folders alike. No flag to ignore hidden files is
    // passed, so a hidden temporary would be counted.
    int numberOfEntries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }
};

TEST_F (AtomicFileTest, ReplacesTheWholeContentAndLeavesNoTemporaryFileBehind)
{
    ASSERT_TRUE (target.replaceWithText ("an older and longer content"));

    // The new text is shorter than the old, so the exact comparison below also shows that no tail
    // of the old content survives.
    EXPECT_TRUE (atomicfile::replaceWithText (target, "Pad|;").wasOk());

    EXPECT_EQ (target.loadFileAsString(), "Pad|;");
    EXPECT_EQ (numberOfEntries(), 1);
}

TEST_F (AtomicFileTest, AShortWriteOnAFullDiskKeepsTheOldFileAndSaysSo)
{
    ASSERT_TRUE (target.replaceWithText ("Pad|;Lead 1|Drums;"));

    // Both sizes: one the stream would buffer, one it would write at once.
    for (const auto size : { 3000, 40000 })
    {
        const juce::String text = juce::String::repeatedString ("x", size);
        juce::Result result = juce::Result::ok();
        {
            // The limit lives only in this block, so reading the target back afterwards runs
            // without it. Both sizes are above 1024, so each write must fail.
            testsupport::ScopedFileSizeLimit nearlyFull (1024);
            result = atomicfile::replaceWithText (target, text);
        }

        EXPECT_TRUE (result.failed()) << size;
        EXPECT_TRUE (result.getErrorMessage().contains ("the disk is full")) << result.getErrorMessage();
        EXPECT_TRUE (result.getErrorMessage().contains (target.getFullPathName()));
        EXPECT_EQ (target.loadFileAsString(), "Pad|;Lead 1|Drums;");
        EXPECT_EQ (numberOfEntries(), 1) << "the temporary file is removed";
    }
}

TEST_F (AtomicFileTest, ALinkStaysALinkAndTheFileItLeadsToIsReplacedBesideItself)
{
    // The list kept in a synced folder, reached through a link (relative) to
    // a link (absolute) to the file.
    const auto synced = folder.getChildFile ("Synced");
    const auto list = synced.getChildFile ("favourites.txt");
    const auto middle = synced.getChildFile ("current");
    ASSERT_TRUE (synced.createDirectory().wasOk());
    ASSERT_TRUE (list.replaceWithText ("Pad|;"));
    ASSERT_TRUE (list.createSymbolicLink (middle, false));
    // Made with symlink so that the link holds the relative text Synced/current. The link to list
    // made above holds list's full path, as the check on middle shows.
    ASSERT_EQ (::symlink ("Synced/current", target.getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE (atomicfile::replaceWithText (target, "Pad|;Lead 1|Drums;").wasOk());

    EXPECT_EQ (list.loadFileAsString(), "Pad|;Lead 1|Drums;");
    EXPECT_TRUE (target.isSymbolicLink()) << "the link was replaced by a file";
    EXPECT_EQ (target.getNativeLinkedTarget(), "Synced/current");
    EXPECT_EQ (middle.getNativeLinkedTarget(), list.getFullPathName());
    // Two entries: the target link and the Synced folder.
    EXPECT_EQ (numberOfEntries(), 2);
    EXPECT_EQ (synced.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "no temporary file left";

    // Links that lead round in a circle name no file to write.
    ASSERT_TRUE (middle.deleteFile());
    // middle now leads back to target, whose relative text leads to middle, making a circle of two
    // links.
    ASSERT_TRUE (target.createSymbolicLink (middle, false));
    const auto result = atomicfile::replaceWithText (target, "x");
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("circle")) << result.getErrorMessage();
    EXPECT_EQ (list.loadFileAsString(), "Pad|;Lead 1|Drums;");
}

TEST_F (AtomicFileTest, AskedNotToFollowLinksItReplacesTheLinkAndLeavesWhatItLedTo)
{
    const auto other = folder.getChildFile ("other.txt");
    ASSERT_TRUE (other.replaceWithText ("kept"));
    ASSERT_TRUE (other.createSymbolicLink (target, false));

    // Links::replace swaps the link itself for a file, so other keeps its text and the folder
    // holds just other and target.
    EXPECT_TRUE (atomicfile::replaceWithText (target, "new", atomicfile::Links::replace).wasOk());

    EXPECT_FALSE (target.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (other.loadFileAsString(), "kept");
    EXPECT_EQ (numberOfEntries(), 2) << "no temporary file left";

    // A link that leads round in a circle is replaced all the same.
    ASSERT_TRUE (target.deleteFile());
    ASSERT_TRUE (target.createSymbolicLink (target, false));
    EXPECT_TRUE (atomicfile::replaceWithText (target, "again", atomicfile::Links::replace).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "again");
}

TEST_F (AtomicFileTest, RefusesANameWhoseTemporaryNameWouldNotFit)
{
    // Each n is one byte, so these names are exactly the bound and one byte past it. The longer
    // one is refused before anything is created.
    const auto longest = folder.getChildFile (juce::String::repeatedString ("n", atomicfile::maxTargetNameBytes));
    const auto tooLong = folder.getChildFile (juce::String::repeatedString ("n", atomicfile::maxTargetNameBytes + 1));

    EXPECT_TRUE (atomicfile::replaceWithText (longest, "x").wasOk());

    const auto result = atomicfile::replaceWithText (tooLong, "x");
    EXPECT_TRUE (result.getErrorMessage().contains ("too long")) << result.getErrorMessage();
    EXPECT_FALSE (tooLong.exists());
}

TEST (AtomicFileNames, RecognisesOnlyItsOwnTemporaryPattern)
{
    const struct
    {
        const char* name;
        bool leftover;
    } cases[] = {
        { ".Favorites.tmp-0123abcd", true },
        { ".Warm Pad.Velmora.tmp-ffffffff", true },
        { "Favorites.tmp-0123abcd", false },  // not hidden: a user's own file
        { ".Favorites.tmp-0123abc", false },  // seven digits
        { ".Favorites.tmp-0123ABCD", false }, // never written in capitals
        { ".Favorites.tmp-0123abcde", false },
        { ".tmp-0123abcd", false },             // no target name
        { "Bass_temp1a2b3c4d.Velmora", false }, // a preset that happens to look temporary
        { ".hidden", false },
    };

    // The files are never created, so the name alone decides. For example, .Favorites.tmp-0123abcd
    // counts: it is hidden, it has a target name, and it ends in tmp- and eight lowercase hex
    // digits.
    for (const auto& c : cases)
        EXPECT_EQ (atomicfile::isLeftoverTemporary (juce::File ("/tmp").getChildFile (c.name)), c.leftover) << c.name;
}

TEST_F (AtomicFileTest, TidyingRemovesOnlyLeftoversDirectlyInTheFolder)
{
    const auto leftover = folder.getChildFile (".Favorites.tmp-00c0ffee");
    const auto userFile = folder.getChildFile ("Favorites.tmp-00c0ffee");
    const auto deeper = folder.getChildFile ("User/.Bass.Velmora.tmp-00c0ffee");

    for (const auto& f : { leftover, userFile, target })
        ASSERT_TRUE (f.replaceWithText ("x"));
    ASSERT_TRUE (deeper.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (deeper.replaceWithText ("x"));

    // There is one removal, the hidden leftover directly in folder. The unhidden look-alike, the
    // target and the leftover inside User are kept, so the tidy does not descend into subfolders.
    EXPECT_EQ (atomicfile::removeLeftoverTemporaries (folder), 1);

    EXPECT_FALSE (leftover.exists());
    EXPECT_TRUE (userFile.existsAsFile());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_TRUE (deeper.existsAsFile());
}
}
