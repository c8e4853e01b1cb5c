#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the skin's pictures are found and how they are read.

    Every picture path of the layout is relative to the resources folder. The
    folder is looked up on each call, so loader threads may call these
    functions too (the folder is guarded by a lock, and file reading touches no
    shared state). */
namespace SkinPictures
{
    /** The resources folder that layout paths are resolved against. */
    juce::File resourcesFolder();

    /** Points picture loading at another resources folder; an empty File goes
        back to the program's own folder. For the tests and for hosts that keep
        the pictures elsewhere. */
    void setResourcesFolder (const juce::File& folder);

    /** resources folder + `relativePath`; a doubled separator counts once. */
    juce::File resolve (const juce::String& relativePath);

    /** The picture in `file`, or a null picture when the file is missing, is a
        folder or cannot be decoded. */
    juce::Image loadFile (const juce::File& file);

    /** The first "*.png" file of `folder` (not recursive, in the file system's
        order) as a picture; null when the folder is missing or holds none. */
    juce::Image loadFirstPngIn (const juce::File& folder);
}
