#include "folders/PluginUtilis.h"

#include "platform/LinuxFolders.h"

namespace PluginUtilis
{
Singleton& Singleton::getInstance()
{
    static Singleton instance;
    return instance;
}

juce::File Singleton::getResourcesDirectory() const
{
    const auto candidate = getExpectedResourcesDirectory();

    // Any kind of entry counts: a plain file named "Resources" is taken as the
    // folder, and the lookups below it then fail where they are made.
    if (candidate.getFullPathName().isNotEmpty() && candidate.exists())
        return candidate;

    return platform::sharedDocumentsFolder();
}

juce::File Singleton::getExpectedResourcesDirectory() const
{
    return platform::sharedDocumentsFolder().getChildFile (companyFolder).getChildFile (productFolder).getChildFile ("Resources");
}

juce::File Singleton::getApplicationDirectory() const
{
    // The application-data folder already stands in for "Application Support",
    // so the maker and product levels go directly below it. Leading
    // separators are dropped so that empty names can never turn the relative
    // part into an absolute path such as "/".
    const auto relative = juce::File::createLegalPathName (companyFolder + "/" + productFolder)
                              .trimCharactersAtStart ("/");
    const auto folder = platform::userApplicationSupportFolder().getChildFile (relative);

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        folder.createDirectory();

    return folder;
}
}
