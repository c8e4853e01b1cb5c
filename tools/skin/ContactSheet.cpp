/*
 * Builds a preview PNG of the whole panel from the staged pictures, drawn once at 1x and again at
 * 2x below it. load reads one picture, controlPicture picks the file each control shows at a given
 * scale, and drawPanel places the background and then the controls in three layer passes.
 * writeContactSheet makes the canvas, runs drawPanel for both scales and encodes the result. A
 * missing picture or a failed write ends the run with std::runtime_error.
 */
#include "ContactSheet.h"

#include "SkinTable.h"

#include <stdexcept>

namespace velmora::skin
{
namespace
{
juce::Image load (const juce::File& resources, const juce::String& path)
{
    auto image = juce::ImageFileFormat::loadFrom (resources.getChildFile (path));
    // An unreadable or absent file throws instead of leaving a hole in the sheet.
    if (! image.isValid())
        throw std::runtime_error ("contact sheet: missing picture " + path.toStdString());
    return image;
}

juce::String controlPicture (const Control& c, int scale, int index)
{
    // Scale 1 picks folder "100"; any other scale picks "200".
    const juce::String folder = scale == 1 ? "100" : "200";
    switch (c.style)
    {
        case ControlStyle::knob:
        case ControlStyle::wheel:
            // Knobs and wheels show frame maxValue / 2 with integer division, so 64 frames give
            // "32.png" and 63 give "31.png".
            return juce::String (c.image) + folder + "/" + juce::String (c.maxValue / 2) + ".png";
        case ControlStyle::button:
            // Show the first option of each group and every switch on, the rest off.
            return juce::String (index % 2 == 0 ? c.onImage : c.offImage).replace ("_x_", folder);
        case ControlStyle::midiKey:
        {
            // Only these three keys come from the pressed folder (onImage); every other key uses
            // image.
            const bool pressed = c.name == "key25" || c.name == "key29" || c.name == "key32";
            return juce::String (pressed ? c.onImage : c.image) + c.name + "/" + folder + "/" + c.name + ".png";
        }
        case ControlStyle::background:
            // Backgrounds name their file directly, so there is no folder to insert.
            return scale == 1 ? c.image : c.image2x;
    }
    return {};
}

void drawPanel (juce::Graphics& g, const juce::File& resources, int scale, float top)
{
    // Layout units are scaled, but top is already in pixels; x 10, y 20 at scale 2 with top 640
    // lands at (20, 680).
    const auto place = [&] (const juce::Image& image, double x, double y) {
        g.drawImageAt (image, juce::roundToInt (x * scale), juce::roundToInt (top + y * scale));
    };

    place (load (resources, scale == 1 ? "Images/Background/background.png" : "Images/Background/background_2x.png"), 0, 0);

    // Back panel and display first, white keys before black ones, as the panel stacks them.
    const auto controls = panelControls();
    // Pass 0 draws backgrounds, pass 1 every other control except black keys, and pass 2 black
    // keys, so each layer covers the one before.
    for (int pass = 0; pass < 3; ++pass)
    {
        // Reset in every pass, so a button gets the same index each time, even in passes that skip
        // it.
        int index = 0;
        for (const auto& c : controls)
        {
            const int layer = c.style == ControlStyle::background ? 0 : (c.style == ControlStyle::midiKey && c.blackKey ? 2 : 1);
            // "keyboardNoteKey" and every name containing "_type2" are never drawn.
            if (layer == pass && c.name != "keyboardNoteKey" && c.name.find ("_type2") == std::string::npos)
                place (load (resources, controlPicture (c, scale, index)), c.x, c.y);
            if (c.style == ControlStyle::button)
                ++index;
        }
    }
}
} // namespace

void writeContactSheet (const juce::File& resources, const juce::File& sheet)
{
    const int gap = 20;
    // Two canvas widths fit the 2x panel, and three canvas heights plus gap hold the 1x panel
    // above the 2x one.
    juce::Image image (juce::Image::RGB, canvasWidth * 2, canvasHeight * 3 + gap, true);
    {
        // The Graphics lives only in this block, so drawing has ended before the image is encoded.
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff101010));
        drawPanel (g, resources, 1, 0.0f);
        drawPanel (g, resources, 2, (float) (canvasHeight + gap));
    }

    // juce::FileOutputStream appends to an existing file, so the old sheet is removed first.
    sheet.deleteFile();
    juce::FileOutputStream out (sheet);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        throw std::runtime_error ("cannot write " + sheet.getFullPathName().toStdString());
}

} // namespace velmora::skin
