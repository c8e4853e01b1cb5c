#include "FuzzEnvironment.h"

#include <cstdlib>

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
}

void initialise()
{
    char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
    const auto* made = ::mkdtemp (pattern);

    if (made == nullptr)
        std::abort();

    scratch() = juce::File (made);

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
