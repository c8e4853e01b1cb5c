#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace velmora::skin
{

/** Renders pictures at 1x and 2x and writes them as PNG files below a root folder.

    A drawing function always draws in 1x units: for the 2x picture the graphics
    context is scaled by 2, so vector shapes and text come out crisp rather than
    enlarged. Used on the painter's one thread.
*/
class PictureWriter
{
public:
    using Draw = std::function<void (juce::Graphics&, float width, float height)>;

    explicit PictureWriter (juce::File rootFolder);

    /** A transparent ARGB picture of (width x scale, height x scale) pixels drawn by `draw`. */
    static juce::Image render (int width, int height, int scale, const Draw& draw);

    /** Writes `image` to rootFolder/relativePath, creating folders; throws on failure. */
    void write (const juce::String& relativePath, const juce::Image& image);

    /** Renders and writes the 1x and the 2x picture of one drawing. */
    void writePair (const juce::String& path1x, const juce::String& path2x, int width, int height, const Draw& draw);

    /** Renders and writes one picture at the given pixel density. */
    void writeSingle (const juce::String& path, int width, int height, const Draw& draw, int scale = 1);

    const juce::File& root() const noexcept { return rootFolder; }
    int filesWritten() const noexcept { return written; }

private:
    juce::File rootFolder;
    juce::PNGImageFormat png;
    int written = 0;
};

} // namespace velmora::skin
