#include "support/TestSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport
{
TestSandbox::TestSandbox()
{
    const char* tmp = std::getenv ("TMPDIR");
    std::string pattern = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/velmora-test-XXXXXX";

    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a scratch folder for the tests");

    rootPath = pattern;
    const auto home = rootPath + "/home";
    std::filesystem::create_directories (home);

    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);

    // The runtime folder holds the program's single-instance lock: a test
    // must never meet the lock of a Velmora the user is running.
    const auto runtime = rootPath + "/run";
    std::filesystem::create_directories (runtime);
    ::setenv ("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    // Temporary files too: test programs run side by side (and other
    // people's runs on the same machine) would otherwise pick the same
    // "unused" name in the shared temporary folder and delete each other's.
    const auto temporary = rootPath + "/tmp";
    std::filesystem::create_directories (temporary);
    ::setenv ("TMPDIR", temporary.c_str(), 1);
}

TestSandbox::~TestSandbox()
{
    std::error_code ignored;
    std::filesystem::remove_all (rootPath, ignored);
}
}
