#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the skin's pictures are found and how they are read.

    Every picture path of the layout is relative to the resources folder of the
    process-wide folder locator, looked up on each call. The locator's names
    are set before any editor exists and only read afterwards, so loader
    threads may call these functions too. */
namespace SkinPictures
{
/** The resources folder that layout paths are resolved against. */
juce::File resourcesFolder();

/** resources folder + `relativePath`; a doubled separator counts once. */
juce::File resolve (const juce::String& relativePath);

/** The picture in `file`, or a null picture when the file is missing, is a
        folder or cannot be decoded. Read through `juce::ImageCache` (asked
        only about a file that exists): callers share the picture and must not
        draw into it. */
juce::Image loadFile (const juce::File& file);

/** As `loadFile`, but decoded when something first draws it (see
        LazyPicture::whenUsed): for the pictures of a view or of a state that
        a run may never show (a page or panel shown later, a button's
        mouse-over and pressed looks). Size and format are known at once. A
        file that cannot be decoded past its header draws as nothing: a
        transparent picture of its size. */
juce::Image loadFileWhenShown (const juce::File& file);

/** The picture in `file` decoded afresh, or a null picture when the file is
        missing, is a folder or cannot be decoded. Not through `juce::ImageCache`:
        for pictures whose holders decide when they are let go of (the skinned
        controls' frames), since the framework's cache keeps every picture
        for a while after its last user. Safe on any thread. */
juce::Image decodeFile (const juce::File& file);

/** The first "*.png" file of `folder` (not recursive, in the file system's
        order), or a non-existent file when the folder is missing or holds none. */
juce::File firstPngIn (const juce::File& folder);
}
