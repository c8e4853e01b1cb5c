#include "preset_handling/store/FactoryPresetsRule.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace factoryrule
{
namespace
{
/** `path` with every link followed and every ".." taken, as the system
    resolves it; levels that do not exist yet are appended as they are
    written. Nothing when that cannot be told (a folder on the way may not
    be searched, a link loops), and then `error` holds the system's reason. */
std::optional<juce::File> resolved (const juce::File& path, int& error)
{
    juce::StringArray missing; // the levels below the deepest one that exists, deepest first
    auto existing = path;

    for (;;)
    {
        char buffer[PATH_MAX];

        if (::realpath (existing.getFullPathName().toRawUTF8(), buffer) != nullptr)
        {
            // Joined by hand: juce::File::getChildFile would take a level
            // named "~x" for a home folder.
            auto full = juce::String::fromUTF8 (buffer);

            for (int i = missing.size(); --i >= 0;)
                full = (full == "/" ? juce::String() : full) + "/" + missing[i];

            return juce::File (full);
        }

        error = errno;

        if (error != ENOENT || existing.isRoot())
            return std::nullopt;

        missing.add (existing.getFileName());
        existing = existing.getParentDirectory();
    }
}

bool isAtOrInside (const juce::File& f, const juce::File& folder)
{
    return f == folder || f.isAChildOf (folder);
}

juce::File resolvedFactory (const juce::File& factoryFolder)
{
    // A factory folder that cannot be resolved is compared as it is named.
    int error = 0;
    return resolved (factoryFolder, error).value_or (factoryFolder);
}

Verdict unknown (int error)
{
    return { Verdict::unknown, error };
}
}

Verdict leadsInto (const juce::File& folder, const juce::File& factoryFolder)
{
    int error = 0;
    const auto where = resolved (folder, error);

    if (! where.has_value())
        return unknown (error);

    return { isAtOrInside (*where, resolvedFactory (factoryFolder)) ? Verdict::inside : Verdict::outside };
}

Verdict wouldChange (const juce::File& path, const juce::File& factoryFolder)
{
    if (const auto holder = leadsInto (path.getParentDirectory(), factoryFolder); ! holder.allows())
        return holder;

    // A link is replaced or removed, never followed: what it leads to stays.
    if (path.isSymbolicLink())
        return {};

    int error = 0;
    const auto factory = resolvedFactory (factoryFolder);
    const auto itself = resolved (path, error);

    if (! itself.has_value())
        return unknown (error);

    return { isAtOrInside (*itself, factory) || factory.isAChildOf (*itself) ? Verdict::inside : Verdict::outside };
}
}
