#include "rui_components/SkinPictures.h"

#include "platform/LinuxFolders.h"

namespace
{
    juce::CriticalSection& folderLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::File& folderOverride()
    {
        static juce::File folder;
        return folder;
    }

    /** The program's own resources folder: <shared documents>/Halvorn/Velmora/Resources
        when it exists, else the shared documents folder itself. */
    juce::File programResourcesFolder()
    {
        const auto shared = platform::sharedDocumentsFolder();
        const auto resources = shared.getChildFile ("Halvorn").getChildFile ("Velmora").getChildFile ("Resources");
        return resources.isDirectory() ? resources : shared;
    }
}

namespace SkinPictures
{
    juce::File resourcesFolder()
    {
        {
            const juce::ScopedLock sl (folderLock());

            if (folderOverride() != juce::File())
                return folderOverride();
        }

        return programResourcesFolder();
    }

    void setResourcesFolder (const juce::File& folder)
    {
        const juce::ScopedLock sl (folderLock());
        folderOverride() = folder;
    }

    juce::File resolve (const juce::String& relativePath)
    {
        auto path = relativePath;

        while (path.contains ("//"))
            path = path.replace ("//", "/");

        return resourcesFolder().getChildFile (path.trimCharactersAtStart ("/"));
    }

    juce::Image loadFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return {};

        return juce::ImageFileFormat::loadFrom (file);
    }

    juce::Image loadFirstPngIn (const juce::File& folder)
    {
        if (! folder.isDirectory())
            return {};

        const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");

        if (files.isEmpty())
            return {};

        return loadFile (files.getFirst());
    }
}
