#include "platform/LinuxFolders.h"

#include <cstdlib>

namespace platform
{
namespace
{
/** The folder named by an XDG variable, or home + fallback when the
    variable is unset, empty or relative. */
juce::File xdgFolder (const char* variable, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv (variable))
    {
        const auto path = juce::String::fromUTF8 (value);

        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    return homeFolder().getChildFile (fallbackBelowHome);
}
}

juce::File homeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

// clang-format off
juce::File sharedDocumentsFolder()          { return xdgFolder ("XDG_DATA_HOME", ".local/share"); }
juce::File userLibraryFolder()              { return xdgFolder ("XDG_DATA_HOME", ".local/share"); }
juce::File userApplicationSupportFolder()   { return xdgFolder ("XDG_CONFIG_HOME", ".config"); }
juce::File userCacheFolder()                { return xdgFolder ("XDG_CACHE_HOME", ".cache"); }
}
// clang-format on
