#pragma once

#include <juce_core/juce_core.h>

/** Where the program keeps its files on Linux.

    The program was designed around three desktop locations: a shared
    documents folder (resources and factory presets), a per-user
    application-data folder (settings, favourites, user options) and a
    per-user library (user presets). On Linux they follow the XDG base
    directory rules:

    | location                 | folder                                  |
    |--------------------------|-----------------------------------------|
    | shared documents folder  | $XDG_DATA_HOME, else ~/.local/share     |
    | user library             | $XDG_DATA_HOME, else ~/.local/share     |
    | application-data folder  | $XDG_CONFIG_HOME, else ~/.config        |
    | cache folder             | $XDG_CACHE_HOME, else ~/.cache          |

    A variable that is unset, empty or not an absolute path is ignored, as the
    XDG rules ask. Everything is read from the environment on each call, so a
    test that points HOME and the XDG variables at a scratch folder moves every
    path the program touches. None of these functions creates a folder.
*/
namespace platform
{
/** The folder that holds the shared resources (pictures, factory presets). */
juce::File sharedDocumentsFolder();

/** The per-user library, below which "Audio/Presets/..." holds user presets. */
juce::File userLibraryFolder();

/** The per-user application-data folder: settings, favourites, user options.
    It takes the place of the desktop's "Application Support" folder, so a
    path "Application Support/<maker>/<product>" lands in <this>/<maker>/<product>. */
juce::File userApplicationSupportFolder();

/** The per-user cache folder: $XDG_CACHE_HOME, else ~/.cache. */
juce::File userCacheFolder();

/** The user's home folder: $HOME, else the password database's entry. */
juce::File homeFolder();
}
