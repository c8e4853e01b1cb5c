#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures whose pixels are made when first used.

    A lazy picture knows its pixel size and format from the start (a PNG
    file's header tells them) but decodes, or resamples, its pixels only when
    something first reads or draws them; until then it holds no pixels. A
    picture whose size alone is used (a design canvas, a placement holder)
    is never decoded at all. Once made, the pixels behave as any picture's.

    The pixels are made at most once, on whichever thread first uses them;
    a second thread asking meanwhile waits for them. */
namespace LazyPicture
{
/** The size and pixel format of the PNG picture in `file`, read from its
    header and chunk list (a picture with an alpha channel or a transparent
    colour is ARGB, else RGB, as the framework's PNG reader decodes it).
    False when the file is missing or is no PNG picture. */
bool readPngHeader (const juce::File& file, juce::Image::PixelFormat& format, int& width, int& height);

/** The PNG picture in `file`, decoded when its pixels are first used. Null
    when the header cannot be read. Shared: read through the framework's image
    cache (a picture the cache holds is returned as it is), so every user of
    the file shares one decoded picture; else decoded for this picture alone
    (let go of with it). */
juce::Image whenUsed (const juce::File& file, bool shared = true);

/** The PNG picture embedded in the program at `data` (`size` bytes, kept as
    long as the program runs), decoded when its pixels are first used. Null
    when the header cannot be read. Read through the framework's image cache
    as juce::ImageCache::getFromMemory reads it, so it shares one decoded
    picture with every other user of the data. */
juce::Image whenUsed (const void* data, size_t size);

/** Like `whenUsed`, but the decoding starts at once on a thread of its own:
    for a picture that will be drawn soon and whose decoding can overlap
    other work; the first use waits for it if it has not finished, at most
    `backgroundDecodeTimeoutMs`, and past that gets the picture's size with
    no pixels (transparent). */
juce::Image decodingInBackground (const juce::File& file);

/** How long the first use of a picture decoding in the background waits for it. */
inline constexpr int backgroundDecodeTimeoutMs = 3000;

/** `picture` resampled to width x height at high quality: made when first
    used if `picture` has not made its own pixels yet (nothing is decoded for
    it before then), else at once. Null for a null picture or an empty size. */
juce::Image rescaled (const juce::Image& picture, int width, int height);

/** True when `picture` is a lazy picture that has not made its pixels yet. */
bool isPending (const juce::Image& picture);
}
