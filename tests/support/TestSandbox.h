#pragma once

#include <string>

namespace testsupport
{
/** Points HOME, the XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME folders,
    XDG_RUNTIME_DIR and TMPDIR (the temporary folder) at a new temporary
    folder for the lifetime of the object and removes the folder afterwards,
    so a test can never read or write a real user's files, nor meet another
    test program's temporary files. */
class TestSandbox
{
public:
    TestSandbox();
    ~TestSandbox();

    TestSandbox (const TestSandbox&) = delete;
    TestSandbox& operator= (const TestSandbox&) = delete;

    const std::string& root() const { return rootPath; }

private:
    std::string rootPath;
};
}
