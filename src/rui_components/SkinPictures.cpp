#include "rui_components/SkinPictures.h"

#include "folders/PluginUtilis.h"
#include "rui_components/LazyPicture.h"

namespace SkinPictures
{
juce::File resourcesFolder()
{
    return PluginUtilis::Singleton::getInstance().getResourcesDirectory();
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

    // Through the framework's cache (its own lock makes it safe for the
    // loader threads): an editor opened again while the last one's
    // pictures are still held, or within the cache's timeout after, decodes
    // nothing. Nothing draws into a loaded picture, so sharing it is safe.
    return juce::ImageCache::getFromFile (file);
}

juce::Image loadFileWhenShown (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    return LazyPicture::whenUsed (file);
}

juce::Image decodeFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    return juce::ImageFileFormat::loadFrom (file);
}

juce::File firstPngIn (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};

    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    return files.isEmpty() ? juce::File() : files.getFirst();
}
}
