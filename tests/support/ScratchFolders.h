#pragma once

#include "platform/LinuxFolders.h"

#include <gtest/gtest.h>

namespace testsupport
{
/** Which folders to leave after emptying them. */
enum class AfterEmptying
{
    makeAgain,
    leaveAway
};

/** Empties the program's data and configuration folders, which the test
    main points into the test's scratch folder (see TestSandbox), so each test
    meets the library it sets up. Refuses, and fails, for a folder outside a
    scratch folder: it will never wipe a real user's files. */
inline ::testing::AssertionResult emptyScratchFolders (AfterEmptying after = AfterEmptying::makeAgain)
{
    for (const auto& root : { platform::sharedDocumentsFolder(), platform::userApplicationSupportFolder() })
    {
        if (! root.getFullPathName().contains ("velmora-test-"))
            return ::testing::AssertionFailure() << "refused to empty " << root.getFullPathName() << ": not a scratch folder";

        root.deleteRecursively();

        if (after == AfterEmptying::makeAgain && ! root.createDirectory())
            return ::testing::AssertionFailure() << "cannot make " << root.getFullPathName() << " again";
    }

    return ::testing::AssertionSuccess();
}
} // namespace testsupport
