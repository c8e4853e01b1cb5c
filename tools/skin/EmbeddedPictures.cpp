/*
 * Draws the fixed-size pictures the program compiles in and writes each one under a flat file
 * name. The gradient background is filled pixel by pixel and passed to write. Every other picture
 * is a lambda given to writeSingle with its size, drawing in those units. The three Map plates
 * share mapPlate and differ only in plate and text colour.
 */
#include "EmbeddedPictures.h"

#include "SkinLook.h"

namespace velmora::skin
{
namespace
{
// Fills the whole w × h with a plate rounded by 6 units and puts "Map" on it with look::spacedText
// in a 17-point sans face.
void mapPlate (juce::Graphics& g, float w, float h, juce::Colour plate, juce::Colour text)
{
    g.setColour (plate);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    look::spacedText (g, "Map", { w, h }, look::sans (17.0f), text, 0.05f);
}
} // namespace

void paintEmbeddedPictures (PictureWriter& w)
{
    // Black at the top row to (39, 39, 39) at the bottom, the same in every column.
    {
        // The image is not cleared, since the loop below sets every pixel.
        juce::Image image (juce::Image::RGB, 1437, 619, false);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            // Dividing by height - 1 makes the last row reach exactly 39: row 0 gives 0 and row
            // 618 gives 39.
            const auto level = (juce::uint8) juce::roundToInt (39.0 * y / (image.getHeight() - 1));
            const auto colour = juce::Colour (level, level, level);
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, colour);
        }
        w.write ("EditorBackground.png", image);
    }

    w.writeSingle ("MapNormal.png", 62, 38, [] (auto& g, float width, float height) { mapPlate (g, width, height, juce::Colour (0xff424242), juce::Colour (0xffc8c8c8)); });
    w.writeSingle ("MapOver.png", 62, 38, [] (auto& g, float width, float height) { mapPlate (g, width, height, juce::Colour (0xff696969), juce::Colour (0xffe0e0e0)); });
    w.writeSingle ("MapOn.png", 62, 38, [] (auto& g, float width, float height) { mapPlate (g, width, height, juce::Colour (0xffffa918), juce::Colour (0xff2a2a2a)); });

    // A single solid strip, so the size arguments are not needed.
    w.writeSingle ("MappingHandle.png", 102, 3, [] (auto& g, float width, float height) {
        g.fillAll (juce::Colour (0xff363636));
        juce::ignoreUnused (width, height);
    });

    // Draws a lid handle, a full-width lid bar, a tapering body and three slots cut into it.
    w.writeSingle ("WasteBin.png", 20, 24, [] (auto& g, float width, float height) {
        g.setColour (juce::Colour (0xffa7a7a7));
        g.fillRoundedRectangle (7.0f, 1.0f, 6.0f, 3.0f, 1.0f);
        g.fillRoundedRectangle (1.0f, 4.0f, width - 2.0f, 2.5f, 1.0f);
        juce::Path body;
        // At width 20 the body narrows from x 3..17 at y 8 to x 4.5..15.5 at the bottom edge.
        body.startNewSubPath (3.0f, 8.0f);
        body.lineTo (width - 3.0f, 8.0f);
        body.lineTo (width - 4.5f, height - 1.0f);
        body.lineTo (4.5f, height - 1.0f);
        body.closeSubPath();
        g.fillPath (body);
        g.setColour (juce::Colour (0xff2e2e2e));
        // The slots are 1 unit wide, start at y 11 and are height - 15 tall, so at height 24 they
        // end at y 20.
        for (float x : { 7.0f, 10.0f, 13.0f })
            g.fillRect (x - 0.5f, 11.0f, 1.0f, height - 15.0f);
    });

    w.writeSingle ("SwapIcon.png", 32, 32, [] (auto& g, float width, float height) {
        g.setColour (juce::Colour (0xffffb608));
        // The bar is 3 units wide and centred, with 4 units clear at top and bottom; at width 32
        // it spans x 14.5..17.5.
        g.fillRect (width * 0.5f - 1.5f, 4.0f, 3.0f, height - 8.0f);
        juce::Path arrows;
        arrows.addTriangle (2.0f, 9.0f, 12.0f, 16.0f, 2.0f, 23.0f);
        // The two triangles point inward toward the bar, tipping at x 12 and at x width - 12.
        arrows.addTriangle (width - 2.0f, 9.0f, width - 12.0f, 16.0f, width - 2.0f, 23.0f);
        g.fillPath (arrows);
    });

    w.writeSingle ("SynthListBody.png", 448, 594, [] (auto& g, float, float) { g.fillAll (juce::Colours::black); });
    w.writeSingle ("SynthListFooter.png", 430, 71, [] (auto& g, float width, float) {
        g.fillAll (juce::Colour (0xff161616));
        g.setColour (juce::Colour (0xff5a5a5a));
        // One dot every 4 units from x 2; at width 430 that makes 107 dots, the last at x 426.
        for (float x = 2.0f; x < width; x += 4.0f)
            g.fillRect (x, 1.0f, 1.5f, 1.5f);
    });
}

} // namespace velmora::skin
