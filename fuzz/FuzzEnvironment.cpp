#include "FuzzEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <juce_events/juce_events.h>

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"

namespace fuzzing
{
namespace
{
juce::File& scratch()
{
    static juce::File folder;
    return folder;
}

std::string& scratchPath()
{
    static std::string path;
    return path;
}

/** At exit, which is how libFuzzer ends a run: the folder takes memory. */
void removeScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all (scratchPath(), ignored);
}
}

void initialise()
{
    // In memory where the system has a memory file system: the targets write
    // each input to a file (and the settings file back, with its fsync), and
    // a disk would make that most of their time.
    char inMemory[] = "/dev/shm/velmora-fuzz-XXXXXX";
    char onDisk[] = "/tmp/velmora-fuzz-XXXXXX";
    auto* made = ::mkdtemp (inMemory);

    if (made == nullptr)
        made = ::mkdtemp (onDisk);

    if (made == nullptr)
        std::abort();

    scratch() = juce::File (made);
    scratchPath() = made;
    std::atexit (removeScratch);

    const auto home = scratch().getFullPathName();
    ::setenv ("HOME", home.toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home + "/.config").toRawUTF8(), 1);
    ::setenv ("XDG_DATA_HOME", (home + "/.local/share").toRawUTF8(), 1);

    // Never shut down: libFuzzer ends the process with exit(), and JUCE's own
    // statics may already be gone by the time a static initialiser's
    // destructor would run. Still reachable, so no leak is reported.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

juce::File scratchFolder()
{
    return scratch();
}

AnalogPluginProcessor& processor()
{
    // Never destroyed, like the message thread it needs.
    static auto* const made = createAnalogPluginProcessor().release();
    return *made;
}

uint32_t ByteReader::take (int n) noexcept
{
    uint32_t value = 0;

    for (int i = 0; i < n; ++i)
    {
        value <<= 8;

        if (size > 0)
        {
            value |= *data++;
            --size;
        }
    }

    return value;
}
}
