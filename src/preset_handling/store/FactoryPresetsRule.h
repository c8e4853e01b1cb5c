#pragma once

#include <juce_core/juce_core.h>

/** Where a change on disk could reach the factory presets.

    The factory presets are what the program was installed with, and nothing
    among them is ever changed. A user bank may still lead there: a bank
    folder that is a symbolic link into them, a link further up the user
    presets folder's path, a link whose target climbs there with "..". Paths
    are therefore compared as the system resolves them, every link followed
    and every ".." taken, never as they are written.

    Any thread; no state.
*/
namespace factoryrule
{
/** What a change at a path would do to the factory presets. */
struct Verdict
{
    enum Kind
    {
        outside, ///< nothing among the factory presets changes
        inside,  ///< the change would reach the factory presets
        unknown  ///< it cannot be told (a folder on the way may not be searched, a link loops)
    };

    Kind kind = outside;
    int error = 0; ///< for unknown: the system's error number

    /** Only what is known to stay outside may be changed: what cannot be
        told is not touched. */
    bool allows() const { return kind == outside; }
};

/** Whether `folder`, as the system resolves it, is `factoryFolder` or lies
    inside it (inside: adding, replacing or removing an entry of `folder`
    changes the factory presets). Levels of `folder` that do not exist yet
    are taken as they would be made; a path that cannot be resolved is
    unknown. */
Verdict leadsInto (const juce::File& folder, const juce::File& factoryFolder);

/** Whether putting a file or folder at `path`, or replacing or removing
    what is there, could change anything below `factoryFolder`. A link at
    `path` is taken as what such a change touches (the link, never what it
    leads to), a folder with everything it holds. So inside when the folder
    holding `path` leads into the factory folder, or when `path`, not being
    a link, is, holds or lies inside the factory folder; unknown when either
    cannot be told. */
Verdict wouldChange (const juce::File& path, const juce::File& factoryFolder);
}
