/*
 * Checks where the folder singleton puts its folders, using the company and product names set on
 * it. Resources resolve below the shared documents folder, and application data below the user
 * application support folder. Each test starts from emptied scratch folders, so whether a folder
 * exists depends only on what the test itself creates.
 */
#include "folders/PluginUtilis.h"

#include "platform/LinuxFolders.h"
#include "support/ScratchFolders.h"

#include <gtest/gtest.h>

namespace
{
/** Sets the names as the processor factory does and starts from empty
    data and configuration folders inside the test sandbox. */
class FolderLocator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptying first ensures no Resources entry or application folder is left over from an
        // earlier test. The ASSERT stops the test if the emptying fails.
        ASSERT_TRUE (testsupport::emptyScratchFolders (testsupport::AfterEmptying::leaveAway));

        locator.companyFolder = "Halvorn";
        locator.productFolder = "Velmora";
    }

    // Every test holds the same single instance, so SetUp has to set the names again each time. An
    // earlier test may have cleared them.
    PluginUtilis::Singleton& locator = PluginUtilis::Singleton::getInstance();
};

TEST_F (FolderLocator, ThereIsOneInstance)
{
    EXPECT_EQ (&PluginUtilis::Singleton::getInstance(), &locator);
}

TEST_F (FolderLocator, ResourcesAreBelowTheSharedDocumentsFolderWhenTheyExist)
{
    const auto shared = platform::sharedDocumentsFolder();
    const auto resources = shared.getChildFile ("Halvorn/Velmora/Resources");

    // While no Resources entry exists, the shared documents folder itself is returned.
    EXPECT_EQ (locator.getResourcesDirectory(), shared);

    ASSERT_TRUE (resources.createDirectory());
    EXPECT_EQ (locator.getResourcesDirectory(), resources);

    // Any entry counts, also a plain file of that name.
    ASSERT_TRUE (resources.deleteRecursively());
    ASSERT_TRUE (resources.create());
    EXPECT_EQ (locator.getResourcesDirectory(), resources);
}

TEST_F (FolderLocator, ApplicationFolderIsCreatedBelowTheApplicationDataFolder)
{
    const auto expected = platform::userApplicationSupportFolder().getChildFile ("Halvorn/Velmora");
    // Because the folder is absent beforehand, the call below must create it, not just name it.
    ASSERT_FALSE (expected.exists());

    EXPECT_EQ (locator.getApplicationDirectory(), expected);
    EXPECT_TRUE (expected.isDirectory());
}

TEST_F (FolderLocator, EmptyNamesNeverLeaveTheDataFolders)
{
    locator.companyFolder = {};
    locator.productFolder = {};

    // With both names empty, the application folder is the data folder itself, never a folder
    // outside it.
    EXPECT_EQ (locator.getApplicationDirectory(), platform::userApplicationSupportFolder());
    EXPECT_TRUE (locator.getResourcesDirectory().isAChildOf (platform::sharedDocumentsFolder())
                 || locator.getResourcesDirectory() == platform::sharedDocumentsFolder());
}
}
