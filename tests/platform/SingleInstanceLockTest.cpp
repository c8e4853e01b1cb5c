/*
 * Checks the per-user lock that tells a second copy of the program it is not the first. The lock
 * file sits in XDG_RUNTIME_DIR when that names an existing absolute folder, and otherwise in a
 * folder under XDG_CACHE_HOME. A second lock on the same file sees it held, and the hold ends with
 * the object. A lock file that cannot be made does not count as held.
 */
#include <gtest/gtest.h>

#include "platform/SingleInstanceLock.h"
#include "support/ScopedEnv.h"

#include <optional>

using testsupport::ScopedEnv;

namespace
{
juce::File scratchFolder (const char* name)
{
    // The folder is deleted and remade, so a lock file from an earlier run cannot make a test see
    // it held.
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
}

TEST (SingleInstanceLock, OneHolderPerUserRuntimeFolderReleasedWhenTheHolderEnds)
{
    const auto alice = scratchFolder ("run-alice"), bob = scratchFolder ("run-bob");
    ScopedEnv runtime ("XDG_RUNTIME_DIR", alice.getFullPathName().toStdString());

    {
        platform::SingleInstanceLock first ("Velmora");
        EXPECT_FALSE (first.isHeldElsewhere());
        EXPECT_EQ (first.getFile(), alice.getChildFile ("Velmora.lock"));

        platform::SingleInstanceLock second ("Velmora");
        // Same name and runtime folder while first is alive, so it is held.
        EXPECT_TRUE (second.isHeldElsewhere());

        // Another user's runtime folder: another lock, held at the same time.
        ScopedEnv otherUser ("XDG_RUNTIME_DIR", bob.getFullPathName().toStdString());
        platform::SingleInstanceLock bobs ("Velmora");
        EXPECT_FALSE (bobs.isHeldElsewhere());
        EXPECT_EQ (bobs.getFile(), bob.getChildFile ("Velmora.lock"));
    }

    // All three locks ended with the block, so the file is free again.
    platform::SingleInstanceLock afterTheEnd ("Velmora");
    EXPECT_FALSE (afterTheEnd.isHeldElsewhere());
}

TEST (SingleInstanceLock, WithoutARuntimeFolderLivesInTheUsersCacheFolder)
{
    const auto cache = scratchFolder ("cache-for-lock");
    ScopedEnv cacheHome ("XDG_CACHE_HOME", cache.getFullPathName().toStdString());

    for (const std::optional<std::string>& runtime : { std::optional<std::string>(),
                                                       std::optional<std::string> ("/no/such/runtime/folder"),
                                                       std::optional<std::string> ("relative/run") })
    {
        ScopedEnv env ("XDG_RUNTIME_DIR", runtime);
        platform::SingleInstanceLock lock ("Velmora");
        EXPECT_EQ (lock.getFile(), cache.getChildFile ("Velmora/Velmora.lock")) << runtime.value_or ("(unset)");
        EXPECT_FALSE (lock.isHeldElsewhere());
        // A second lock made while lock lives sees it held.
        EXPECT_TRUE (platform::SingleInstanceLock ("Velmora").isHeldElsewhere());
    }
}

TEST (SingleInstanceLock, ALockFileThatCannotBeMadeDoesNotStopTheProgram)
{
    ScopedEnv runtime ("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv cacheHome ("XDG_CACHE_HOME", "/proc/no-cache-here");
    platform::SingleInstanceLock lock ("Velmora");
    EXPECT_FALSE (lock.isHeldElsewhere());
}
