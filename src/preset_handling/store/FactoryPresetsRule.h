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
/** True when `folder`, as the system resolves it, is `factoryFolder` or lies
    inside it (so that adding, replacing or removing an entry of `folder`
    changes the factory presets). Levels of `folder` that do not exist yet
    are taken as they would be made; a path that cannot be resolved (a
    folder on the way may not be searched) counts as leading there: what
    cannot be told is not touched. */
bool leadsInto (const juce::File& folder, const juce::File& factoryFolder);

/** True when putting a file or folder at `path`, or replacing or removing
    what is there, could change anything below `factoryFolder`. A link at
    `path` is taken as what such a change touches (the link, never what it
    leads to), a folder with everything it holds. So: when the folder
    holding `path` leads into the factory folder, or when `path`, not being
    a link, is, holds or lies inside the factory folder. */
bool wouldChange (const juce::File& path, const juce::File& factoryFolder);
}
