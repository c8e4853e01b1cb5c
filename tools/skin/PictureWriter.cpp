/*
 * Renders drawings into transparent images and saves them as PNG files below a root folder,
 * counting each file saved. render scales the graphics context so drawing code stays in 1x units;
 * write creates folders, replaces an existing file and throws on any failure; writePair and
 * writeSingle join the two steps.
 */
#include "PictureWriter.h"

#include <stdexcept>

namespace velmora::skin
{

PictureWriter::PictureWriter (juce::File rootFolder_) : rootFolder (std::move (rootFolder_)) {}

juce::Image PictureWriter::render (int width, int height, int scale, const Draw& draw)
{
    // The image is cleared to transparent, so anything the drawing leaves untouched stays
    // see-through in the PNG.
    juce::Image image (juce::Image::ARGB, width * scale, height * scale, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    draw (g, (float) width, (float) height);
    return image;
}

void PictureWriter::write (const juce::String& relativePath, const juce::Image& image)
{
    const auto file = rootFolder.getChildFile (relativePath);
    if (! file.getParentDirectory().createDirectory())
        throw std::runtime_error ("cannot create the folder of " + file.getFullPathName().toStdString());

    // Removes any old file first, because a FileOutputStream on an existing file writes after its
    // old contents.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
    // Counts only files that were written in full; filesWritten reports this total.
    ++written;
}

void PictureWriter::writePair (const juce::String& path1x, const juce::String& path2x, int width, int height,
                               const Draw& draw)
{
    write (path1x, render (width, height, 1, draw));
    write (path2x, render (width, height, 2, draw));
}

void PictureWriter::writeSingle (const juce::String& path, int width, int height, const Draw& draw, int scale)
{
    write (path, render (width, height, scale, draw));
}

} // namespace velmora::skin
