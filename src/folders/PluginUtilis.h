#pragma once

#include <juce_core/juce_core.h>

namespace PluginUtilis
{
/** The process-wide folder locator.

    It knows the maker and product folder names and turns them into the two
    base folders every other part of the program builds its paths on: the
    shared resources folder (pictures, factory presets) and the per-user
    application folder (favourites, user options).

    The processor factory assigns `companyFolder` and `productFolder` once, on
    the message thread, before the preset library is scanned and before any
    editor or picture-loading thread exists. From then on the names are only
    read (also from picture-loading threads), so no lock is needed. Both
    folder queries are computed afresh on every call; nothing is cached.

    The desktop folders themselves come from the Linux folder layer
    (platform/LinuxFolders.h), never from JUCE's special locations.
*/
class Singleton
{
public:
    /** The single instance, created with empty names on first use. */
    static Singleton& getInstance();

    /** <shared documents>/<maker>/<product>/Resources when an entry of any kind
        exists there; otherwise the shared documents folder itself, so callers'
        lookups below it simply find nothing. */
    juce::File getResourcesDirectory() const;

    /** <shared documents>/<maker>/<product>/Resources, whether it exists or
        not: where the resources are looked for (and what to tell a user who
        has none). */
    juce::File getExpectedResourcesDirectory() const;

    /** <application data>/<maker>/<product>, created (with missing parents)
        when it is not an existing folder. A failed creation is not reported:
        the same path is returned and later writes below it fail in the callers. */
    juce::File getApplicationDirectory() const;

    /** Maker folder name; empty until the factory sets it. */
    juce::String companyFolder;

    /** Product folder name; empty until the factory sets it. */
    juce::String productFolder;

private:
    Singleton() = default;
    ~Singleton() = default;

    Singleton (const Singleton&) = delete;
    Singleton& operator= (const Singleton&) = delete;
};
}
