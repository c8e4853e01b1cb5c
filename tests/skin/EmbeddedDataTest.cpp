/*
 * Checks the binary data embedded in the program. Each picture must decode with the width and
 * height its owner draws it at, a few chosen pixels must have exact colours, and the three
 * embedded fonts must load as typefaces: two faces of one family in Regular and Bold, and a
 * separate pixel face whose file types are confirmed by their first bytes.
 */
#include "RuiCompsBinaryData.h"
#include "VelmoraSkinPictures.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

TEST (EmbeddedPictures, HaveTheSizesTheirOwnersDrawThemAt)
{
    // clang-format off
    struct Case { const char* name; const char* data; int size; int width, height; };
    // Each case gives the embedded data, its byte size and the expected picture size in pixels.
    const Case cases[] = {
        { "editor background", VelmoraSkinPictures::EditorBackground_png, VelmoraSkinPictures::EditorBackground_pngSize, 1437, 619 },
        { "map", VelmoraSkinPictures::MapNormal_png, VelmoraSkinPictures::MapNormal_pngSize, 62, 38 },
        { "map over", VelmoraSkinPictures::MapOver_png, VelmoraSkinPictures::MapOver_pngSize, 62, 38 },
        { "map on", VelmoraSkinPictures::MapOn_png, VelmoraSkinPictures::MapOn_pngSize, 62, 38 },
        { "handle", VelmoraSkinPictures::MappingHandle_png, VelmoraSkinPictures::MappingHandle_pngSize, 102, 3 },
        { "waste bin", VelmoraSkinPictures::WasteBin_png, VelmoraSkinPictures::WasteBin_pngSize, 20, 24 },
        { "swap", VelmoraSkinPictures::SwapIcon_png, VelmoraSkinPictures::SwapIcon_pngSize, 32, 32 },
        { "option list body", VelmoraSkinPictures::SynthListBody_png, VelmoraSkinPictures::SynthListBody_pngSize, 448, 594 },
        { "option list footer", VelmoraSkinPictures::SynthListFooter_png, VelmoraSkinPictures::SynthListFooter_pngSize, 430, 71 },
    };
    for (const auto& c : cases)
    {
        // The picture format is detected from the data itself. A null result fails the assertion
        // before the size checks run.
        const auto image = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
    }
    // clang-format on

    const auto background = juce::ImageFileFormat::loadFrom (VelmoraSkinPictures::EditorBackground_png,
                                                             (size_t) VelmoraSkinPictures::EditorBackground_pngSize);
    // Spot pixels are compared exactly, so a re-encoded or altered picture is caught even if its
    // size stays the same.
    EXPECT_EQ (background.getPixelAt (700, 0), juce::Colour (0, 0, 0));
    EXPECT_EQ (background.getPixelAt (3, 618), juce::Colour (39, 39, 39));
    const auto handle = juce::ImageFileFormat::loadFrom (VelmoraSkinPictures::MappingHandle_png, (size_t) VelmoraSkinPictures::MappingHandle_pngSize);
    EXPECT_EQ (handle.getPixelAt (50, 1), juce::Colour (0xff363636));
}

TEST (EmbeddedFonts, AreASansFamilyInRegularAndBoldAndAPixelFace)
{
    const auto regular = juce::Typeface::createSystemTypefaceFor (RuiCompsBinaryData::SansRegular_otf, (size_t) RuiCompsBinaryData::SansRegular_otfSize);
    const auto bold = juce::Typeface::createSystemTypefaceFor (RuiCompsBinaryData::SansBold_otf, (size_t) RuiCompsBinaryData::SansBold_otfSize);
    const auto pixel = juce::Typeface::createSystemTypefaceFor (RuiCompsBinaryData::PixelRegular_ttf, (size_t) RuiCompsBinaryData::PixelRegular_ttfSize);
    // createSystemTypefaceFor gives null for data it cannot load, and the checks below would then
    // dereference it, hence the hard assertions.
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    ASSERT_NE (pixel, nullptr);

    // Sharing one name with different styles makes Regular and Bold two faces of a single family.
    EXPECT_EQ (regular->getName(), bold->getName());
    EXPECT_EQ (regular->getStyle(), "Regular");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_NE (pixel->getName(), regular->getName());
    // An OpenType file with CFF outlines begins with the tag "OTTO".
    EXPECT_EQ (juce::String (RuiCompsBinaryData::SansRegular_otf, 4), "OTTO");
    // A TrueType-outline font begins with the version bytes 00 01 00 00. Its length is passed as 4
    // because the bytes include a zero.
    EXPECT_EQ (juce::String (RuiCompsBinaryData::PixelRegular_ttf, 4), juce::String ("\0\1\0\0", 4));
}
