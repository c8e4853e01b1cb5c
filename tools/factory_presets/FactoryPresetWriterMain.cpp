// velmora_factory_preset_writer <source folder> <resources folder>
//
// Build step: reads the factory library's text files and writes one ".Velmora"
// file per preset into <resources folder>/Presets/Factory/<type>/, replacing
// whatever factory presets were staged there before. Exits non-zero, with the
// reasons on stderr, when a source file is invalid or a preset cannot be
// written.

#include "FactoryPresetBuilder.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
/** Saving goes through the user presets folder and the store writes its
    option files on exit: keep both away from the builder's own home. */
juce::File makeScratchHome()
{
    auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getNonexistentChildFile ("velmora-factory-presets-", {}, false);
    scratch.createDirectory();

    for (const auto* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
    {
        const auto folder = scratch.getChildFile (variable);
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }

    return scratch;
}

int fail (const juce::StringArray& reasons)
{
    for (const auto& reason : reasons)
        std::fprintf (stderr, "factory presets: %s\n", reason.toRawUTF8());
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
        return fail ({ "usage: velmora_factory_preset_writer <source folder> <resources folder>" });

    const juce::File sources (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File resources (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    const auto library = factorypresets::readLibrary (sources);
    if (! library.errors.isEmpty())
        return fail (library.errors);

    const auto scratch = makeScratchHome();
    juce::StringArray problems;

    {
        const juce::ScopedJuceInitialiser_GUI juce;

        const auto factory = resources.getChildFile ("Presets/Factory");
        factory.deleteRecursively();

        for (const auto& preset : library.presets)
            if (const auto result = factorypresets::buildPresetFile (preset, factory); result.failed())
                problems.add (result.getErrorMessage());
    }

    scratch.deleteRecursively();

    if (! problems.isEmpty())
        return fail (problems);

    std::printf ("factory presets: %d written\n", (int) library.presets.size());
    return 0;
}
