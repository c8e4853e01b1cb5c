/*
 * Renders a component, or a drawing callback, into an ARGB picture at 1x or 2x and writes it as
 * "<name>@<scale>x.png" into the artefacts folder, replacing any earlier file. probe, countPixels
 * and near read such pictures back in logical coordinates, multiplying by the scale the picture
 * was taken at.
 */
#include "WidgetSnapshot.h"

#include <cstdlib>

namespace ruitest
{
namespace
{
void keep (const juce::Image& picture, const juce::String& name, int scale)
{
    const auto folder = juce::File (VELMORA_TEST_ARTEFACTS_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + "@" + juce::String (scale) + "x.png");
    // The old file is removed because FileOutputStream would append to it.
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
}
}

juce::Image snapshotArtefact (juce::Component& component, const juce::String& name, int scale, juce::Colour backdrop)
{
    // The snapshot is clipped to the component and rendered at the given scale, so its pixels are
    // scale times the logical size.
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, (float) scale);
    juce::Image picture (juce::Image::ARGB, snapshot.getWidth(), snapshot.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (backdrop);
        // Parts the component leaves transparent show the backdrop through them.
        g.drawImageAt (snapshot, 0, 0);
    }
    keep (picture, name, scale);
    return picture;
}

juce::Image drawingArtefact (const juce::String& name, int width, int height, int scale, juce::Colour background,
                             const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image picture (juce::Image::ARGB, width * scale, height * scale, true);
    {
        juce::Graphics g (picture);
        g.fillAll (background);
        // The fill comes before the scale transform, so it covers the whole physical picture,
        // while draw works in logical units.
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        draw (g);
    }
    keep (picture, name, scale);
    return picture;
}

juce::Colour probe (const juce::Image& picture, int scale, float x, float y)
{
    // The scaled position is truncated: x = 1.5 gives pixel 1 at 1x and pixel 3 at 2x.
    return picture.getPixelAt ((int) (x * (float) scale), (int) (y * (float) scale));
}

int countPixels (const juce::Image& picture, int scale, juce::Rectangle<int> area,
                 const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    // The area is scaled to physical pixels and clipped to the picture. At 2x, {930, 0, 60, 33}
    // becomes {1860, 0, 120, 66}, and any part outside the picture is not counted.
    const auto scaled = (area * scale).getIntersection (picture.getBounds());

    for (int y = scaled.getY(); y < scaled.getBottom(); ++y)
        for (int x = scaled.getX(); x < scaled.getRight(); ++x)
            if (test (picture.getPixelAt (x, y)))
                ++count;

    return count;
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // Alpha is compared too, and the tolerance is inclusive: a difference of exactly 2 still
    // counts as near.
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}
}
