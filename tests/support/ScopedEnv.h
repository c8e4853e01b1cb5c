#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport
{
/** Sets (or, given no value, clears) an environment variable for one scope,
    then restores what it was. */
class ScopedEnv
{
public:
    ScopedEnv (const char* nameIn, std::optional<std::string> value) : name (nameIn)
    {
        if (const char* old = std::getenv (name))
            previous = old;

        // clang-format off
        if (value) ::setenv (name, value->c_str(), 1);
        else       ::unsetenv (name);
        // clang-format on
    }

    ~ScopedEnv()
    {
        // clang-format off
        if (previous) ::setenv (name, previous->c_str(), 1);
        else          ::unsetenv (name);
        // clang-format on
    }

    ScopedEnv (const ScopedEnv&) = delete;
    ScopedEnv& operator= (const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};
}
