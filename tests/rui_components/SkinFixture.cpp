/*
 * Builds a scratch resources folder of solid-colour PNG pictures for UI tests, together with
 * helpers that parse a layout XML document, run one layout pass on a resizable image control and
 * read the centre pixel of a component. The constructor sets the plugin folder locator's company
 * and product folder names, creates the root folder and drops unused cached images; the destructor
 * deletes the whole tree. writeSequence and writeButton are built on writePicture and write each
 * picture twice, at 1x under "100" and at double size under "200". Each copy is coloured by
 * frameColour, so a test can tell from the pixels which resolution and which frame was drawn.
 */
#include "SkinFixture.h"

#include "folders/PluginUtilis.h"
#include "platform/LinuxFolders.h"

namespace ruitest
{
// Red and green swap with the resolution, and blue is frame x 3 modulo 256. For example, frame 2
// at 2x gives (10, 200, 6). Because 3 and 256 share no factor, blue values repeat only every 256
// frames.
juce::Colour frameColour (int frame, bool twoX)
{
    return twoX ? juce::Colour ((juce::uint8) 10, (juce::uint8) 200, (juce::uint8) (frame * 3 % 256))
                : juce::Colour ((juce::uint8) 200, (juce::uint8) 10, (juce::uint8) (frame * 3 % 256));
}

SkinFixture::SkinFixture()
{
    auto& locator = PluginUtilis::Singleton::getInstance();
    locator.companyFolder = "Halvorn";
    locator.productFolder = "Velmora";
    // createDirectory makes every missing folder along the path.
    root().createDirectory();

    // JUCE's image cache knows a picture by its path, and an earlier fixture
    // of the same program may have cached other pictures under these paths.
    juce::ImageCache::releaseUnusedImages();
}

SkinFixture::~SkinFixture()
{
    // Removes every picture the test wrote, so the next fixture starts from an empty folder.
    root().deleteRecursively();
}

juce::File SkinFixture::root() const
{
    // The test main points the shared documents folder into a scratch folder.
    return platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources");
}

void SkinFixture::writePicture (const juce::String& relativePath, int width, int height, juce::Colour colour) const
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), colour);

    const auto file = root().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file instead of truncating it, so the old
    // file is removed first.
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
}

void SkinFixture::writeSequence (const juce::String& sequenceFolder, int frames, int width, int height) const
{
    for (int n = 1; n <= frames; ++n)
    {
        // File names count from 1 while the colour counts from 0, so 1.png has blue 0. With frames
        // = 3 and 10 x 8, this writes 100/1..3.png at 10 x 8 and 200/1..3.png at 20 x 16.
        writePicture (sequenceFolder + "/100/" + juce::String (n) + ".png", width, height, frameColour (n - 1, false));
        writePicture (sequenceFolder + "/200/" + juce::String (n) + ".png", width * 2, height * 2, frameColour (n - 1, true));
    }
}

void SkinFixture::writeButton (const juce::String& stem, int width, int height) const
{
    // Each tuple gives the resolution folder, the size multiplier and the 2x colour flag.
    for (const auto& [resolution, d, twoX] : { std::tuple { "100", 1, false }, std::tuple { "200", 2, true } })
    {
        const auto base = juce::String ("Images/Buttons/") + resolution + "/" + stem;
        // Off uses colour frame 0 and On uses frame 1, so the two states differ only in blue (0
        // against 3).
        writePicture (base + "_Off.png", width * d, height * d, frameColour (0, twoX));
        writePicture (base + "_On.png", width * d, height * d, frameColour (1, twoX));
    }
}

GuiXmlParser parserFor (const juce::String& xml)
{
    GuiXmlParser parser;
    parser.parseDocument (xml);
    return parser;
}

void place (ResizableImageComponent& control, juce::Rectangle<float> target)
{
    control.sourceArea = designArea;
    control.targetArea = target;
    control.resized();

    // The 2x picture has twice the pixels, so its size is halved back to logical units. A
    // 200-pixel-wide 2x picture with scale.x 0.5 gets 0.5 x 200 / 2 = 50.
    const auto d = control.uses2x ? 2.0f : 1.0f;
    control.setFloatBounds (control.scaledPosition.x, control.scaledPosition.y,
                            control.scale.x * (float) control.currentImage.getWidth() / d,
                            control.scale.y * (float) control.currentImage.getHeight() / d);
}

juce::Colour centreColourOf (juce::Component& component)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds());
    // Integer halving picks the pixel just right of and below the middle. For a 100 x 40 component
    // that is (50, 20).
    return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
}
}
