/*
 * Checks that each folder function follows its XDG variable when the variable holds an absolute
 * path, and otherwise falls back to a fixed folder below the home folder. It also checks that
 * tests run inside a scratch home. Each case sets or clears the variable for one iteration, builds
 * the expected path and compares full path names.
 */
#include <gtest/gtest.h>

#include "platform/LinuxFolders.h"
#include "support/ScopedEnv.h"

#include <optional>
#include <string>

namespace
{
using testsupport::ScopedEnv;

struct FolderCase
{
    const char* variable;
    // std::nullopt leaves the variable unset, while an empty string sets it empty; both must fall
    // back.
    std::optional<std::string> value;
    juce::File (*folder)();
    // A leading slash marks an absolute path that is used as it is; anything else is taken below
    // homeFolder().
    juce::String expectedBelowHomeOrAbsolute;
};
}

TEST (LinuxFolders, FollowTheXdgVariablesAndFallBackBelowHome)
{
    // clang-format off
    const FolderCase cases[] {
        { "XDG_DATA_HOME",   "/srv/data",      platform::sharedDocumentsFolder,        "/srv/data" },
        { "XDG_DATA_HOME",   "/srv/data",      platform::userLibraryFolder,            "/srv/data" },
        { "XDG_CONFIG_HOME", "/srv/config",    platform::userApplicationSupportFolder, "/srv/config" },
        { "XDG_DATA_HOME",   std::nullopt,     platform::sharedDocumentsFolder,        ".local/share" },
        { "XDG_DATA_HOME",   std::string(),    platform::userLibraryFolder,            ".local/share" },
        { "XDG_CONFIG_HOME", std::nullopt,     platform::userApplicationSupportFolder, ".config" },
        { "XDG_CACHE_HOME",  "/srv/cache",     platform::userCacheFolder,              "/srv/cache" },
        { "XDG_CACHE_HOME",  std::nullopt,     platform::userCacheFolder,              ".cache" },
        // A relative value is not a valid XDG folder and must not be used
        // relative to whatever the working directory happens to be.
        { "XDG_CONFIG_HOME", "relative/conf",  platform::userApplicationSupportFolder, ".config" },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        ScopedEnv env (c.variable, c.value);
        const auto expected = c.expectedBelowHomeOrAbsolute.startsWith ("/")
                                ? juce::File (c.expectedBelowHomeOrAbsolute)
                                : platform::homeFolder().getChildFile (c.expectedBelowHomeOrAbsolute);

        EXPECT_EQ (c.folder().getFullPathName(), expected.getFullPathName())
            << c.variable << "=" << c.value.value_or ("<unset>");
    }
}

TEST (LinuxFolders, TestsRunInsideTheScratchHome)
{
    // The marker shows the home is a scratch one, and the checks below show that the folders tests
    // use lie beneath it.
    const auto home = platform::homeFolder().getFullPathName();
    EXPECT_TRUE (home.contains ("velmora-test-")) << home;
    EXPECT_TRUE (platform::userApplicationSupportFolder().isAChildOf (platform::homeFolder()));
    EXPECT_TRUE (platform::sharedDocumentsFolder().isAChildOf (platform::homeFolder()));
}
