/*
 * Tests LazyPicture, which gives juce::Image objects whose size and format come from a PNG header
 * while the pixels are decoded later: on first draw with whenUsed, or on a background thread with
 * decodingInBackground. Helpers write PNG files under a SkinFixture root, compare images pixel by
 * pixel, and draw an image once to trigger decoding. The tests compare header reading with the
 * framework's reader and check that decoding waits for first use and fills the framework's image
 * cache. They also check that a stalled background decode delays the first draw only by a timeout
 * and does not delay release.
 */
#include "SkinFixture.h"

#include "rui_components/LazyPicture.h"

#include "support/StalledFile.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ruitest;

namespace
{
// Pictures the framework's writer never makes (it writes RGB or RGBA): grey
// without alpha (3 x 2), and a palette with a transparent entry (2 x 3),
// which the reader decodes with an alpha channel.
const juce::uint8 greyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0xb8, 0x1f, 0x39, 0xc6, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x10, 0x68, 0xf8, 0xcf, 0x00, 0xc4, 0x00, 0x0a, 0xa2, 0x03,
    0x1f, 0xfc, 0x76, 0xf5, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
};

const juce::uint8 palettePngWithTransparency[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x8e, 0x34, 0x2e, 0xb3, 0x00, 0x00, 0x00,
    0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e, 0x00, 0x00, 0x00,
    0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54,
    0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x00, 0x23, 0x00, 0x00, 0x15, 0x00, 0x04, 0x47, 0x7e, 0x27, 0x38, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
};

// Creates the parent folder first, because replaceWithData does not create missing folders.
juce::File writeBytes (const SkinFixture& skin, const juce::String& name, const void* data, size_t size)
{
    const auto file = skin.root().getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
    return file;
}

/** A gradient with transparent parts, written as a PNG. */
juce::File writeGradient (const SkinFixture& skin, const juce::String& name, int width, int height)
{
    // Starts cleared, so the area outside the ellipse stays transparent and the file gets an alpha
    // channel.
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue.withAlpha (0.3f),
                                             (float) width, (float) height, false));
    g.fillEllipse (picture.getBounds().toFloat());

    const auto file = skin.root().getChildFile (name);
    file.getParentDirectory().createDirectory();
    // out flushes and closes as the function returns, before the caller reads the file.
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

::testing::AssertionResult samePixels (const juce::Image& a, const juce::Image& b)
{
    // Comparing size and format first keeps the pixel reads below in range for both images.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return ::testing::AssertionFailure() << "size or format differ";

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs";

    return ::testing::AssertionSuccess();
}

/** Draws `picture` once, as a paint would. */
void draw (const juce::Image& picture)
{
    // The target only gives the draw somewhere to go; the draw itself is what makes a lazy picture
    // decode.
    juce::Image target (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (target);
    g.drawImageAt (picture, 0, 0);
}
} // namespace

TEST (LazyPicture, TheHeaderTellsTheSizeAndFormatTheReaderDecodes)
{
    SkinFixture skin;
    skin.root().createDirectory();
    {
        // The inner block closes the stream before the file is read.
        juce::FileOutputStream out (skin.root().getChildFile ("rgb.png"));
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 5, 4, true), out);
    }

    // Covers an RGB file, an RGBA gradient, grey without alpha and a palette with transparency.
    const juce::File files[] = {
        skin.root().getChildFile ("rgb.png"),
        writeGradient (skin, "rgba.png", 7, 3),
        writeBytes (skin, "grey.png", greyPng, sizeof (greyPng)),
        writeBytes (skin, "palette.png", palettePngWithTransparency, sizeof (palettePngWithTransparency)),
    };

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto decoded = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (decoded.isValid());

        juce::Image::PixelFormat format {};
        int width = 0, height = 0;
        ASSERT_TRUE (LazyPicture::readPngHeader (file, format, width, height));
        // The format taken from the header must match what the framework reader decodes.
        EXPECT_EQ (format, decoded.getFormat());
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (decoded.getWidth(), decoded.getHeight()));

        // The picture stays pending until drawn, and after one draw its pixels equal the
        // framework's decode.
        const auto lazy = LazyPicture::whenUsed (file);
        EXPECT_TRUE (LazyPicture::isPending (lazy));
        draw (lazy);
        EXPECT_TRUE (samePixels (lazy, decoded));
    }

    // 13 is the length of the text.
    const auto text = writeBytes (skin, "text.png", "not a picture", 13);
    juce::Image::PixelFormat format {};
    int width = 0, height = 0;

    // A non-PNG file, a missing file and a folder must all fail header reading, and both
    // constructors then give an invalid image.
    for (const auto& unreadable : { text, skin.root().getChildFile ("missing.png"), skin.root() })
    {
        EXPECT_FALSE (LazyPicture::readPngHeader (unreadable, format, width, height));
        EXPECT_FALSE (LazyPicture::whenUsed (unreadable).isValid());
        EXPECT_FALSE (LazyPicture::decodingInBackground (unreadable).isValid());
    }
}

TEST (LazyPicture, DecodesOnFirstUseOnlyAndThenGivesTheFilesPixels)
{
    SkinFixture skin;
    const auto file = writeGradient (skin, "Images/wide.png", 64, 24);
    const auto decoded = juce::ImageFileFormat::loadFrom (file);

    auto lazy = LazyPicture::whenUsed (file);
    // Size and alpha come from the header alone.
    EXPECT_EQ (lazy.getBounds(), decoded.getBounds());
    EXPECT_TRUE (lazy.hasAlphaChannel());
    EXPECT_TRUE (LazyPicture::isPending (lazy)) << "its size and format decode nothing";

    // rescaled gives a pending copy of the new size; its source stays undecoded until the copy is
    // drawn.
    const auto copy = LazyPicture::rescaled (lazy, 32, 12);
    EXPECT_EQ (copy.getBounds(), juce::Rectangle<int> (32, 12));
    EXPECT_TRUE (LazyPicture::isPending (copy));
    EXPECT_TRUE (LazyPicture::isPending (lazy)) << "a copy not drawn yet decodes nothing of its source";

    // Drawing the copy decodes both the copy and its source.
    draw (copy);
    EXPECT_FALSE (LazyPicture::isPending (copy));
    EXPECT_FALSE (LazyPicture::isPending (lazy));
    // The copy must match the framework's high-quality rescale of the decoded picture.
    EXPECT_TRUE (samePixels (copy, decoded.rescaled (32, 12, juce::Graphics::highResamplingQuality)));
    EXPECT_TRUE (samePixels (lazy, decoded));

    // Once drawn, the framework's cache holds it: the next ask decodes nothing.
    const auto again = LazyPicture::whenUsed (file);
    EXPECT_FALSE (LazyPicture::isPending (again));
    EXPECT_TRUE (samePixels (again, decoded));
}

TEST (LazyPicture, APictureDecodedInTheBackgroundIsWaitedForAndCachedWhenFirstDrawn)
{
    SkinFixture skin;
    const auto file = writeGradient (skin, "Images/background_2x.png", 300, 120);
    const auto decoded = juce::ImageFileFormat::loadFrom (file);

    for (int round = 0; round < 2; ++round)
    {
        // Earlier pictures have gone out of scope, so releasing unused images starts each round
        // with nothing cached.
        juce::ImageCache::releaseUnusedImages();
        auto picture = LazyPicture::decodingInBackground (file);
        ASSERT_EQ (picture.getBounds(), decoded.getBounds());

        if (round == 0)
            draw (picture); // may come before the decoding thread is done

        // In round 1 nothing is drawn first, so reading the pixels must itself give the decoded
        // picture.
        EXPECT_TRUE (samePixels (picture, decoded));
        const auto next = LazyPicture::decodingInBackground (file);
        EXPECT_FALSE (LazyPicture::isPending (next)) << "the next panel finds it in the cache";
        // The same pixel data as the cache's entry, not a second decode.
        EXPECT_EQ (next.getPixelData(), juce::ImageCache::getFromFile (file).getPixelData());
    }
}

TEST (LazyPicture, AStalledBackgroundDecodeHoldsUpNeitherTheFirstDrawNorLettingGo)
{
    SkinFixture skin;
    juce::MemoryBlock png;
    // A real 30 × 12 PNG whose leading bytes serve as the stalled files' headers.
    ASSERT_TRUE (writeGradient (skin, "Images/real.png", 30, 12).loadFileAsData (png));

    // Each file gives its header (signature and IHDR chunk, an alpha
    // picture) and then nothing more until it is released at the end: the
    // decoding thread waits on it.
    testsupport::StalledFile drawnFile (skin.root().getChildFile ("drawn.png"));
    testsupport::StalledFile unusedFile (skin.root().getChildFile ("unused.png"));

    for (auto* stalled : { &drawnFile, &unusedFile })
        ASSERT_TRUE (stalled->created && stalled->holdOpenWith (png.getData(), 8 + 8 + 13));

    auto drawn = LazyPicture::decodingInBackground (drawnFile.file);
    // optional lets the image be destroyed at a chosen point, so the release can be timed.
    auto unused = std::optional<juce::Image> (LazyPicture::decodingInBackground (unusedFile.file));
    ASSERT_EQ (drawn.getBounds(), juce::Rectangle<int> (30, 12)) << "the header was not read";
    ASSERT_EQ (unused->getBounds(), juce::Rectangle<int> (30, 12)) << "the header was not read";

    // Times the first draw, which waits on the stalled decode.
    auto started = juce::Time::getMillisecondCounterHiRes();
    draw (drawn);
    const auto drawMs = juce::Time::getMillisecondCounterHiRes() - started;

    started = juce::Time::getMillisecondCounterHiRes();
    unused.reset(); // never drawn
    const auto letGoMs = juce::Time::getMillisecondCounterHiRes() - started;

    // The draw should last about backgroundDecodeTimeoutMs. At least that minus 100 ms shows the
    // draw waited, and less than that plus 2000 ms shows it stopped waiting.
    EXPECT_LT (drawMs, LazyPicture::backgroundDecodeTimeoutMs + 2000.0) << "the first draw waits without a bound";
    EXPECT_GE (drawMs, LazyPicture::backgroundDecodeTimeoutMs - 100.0) << "the decode was not stalled: nothing was tested";
    // After the timeout the picture keeps its promised size but has transparent pixels.
    EXPECT_EQ (drawn.getPixelAt (5, 5), juce::Colour()) << "the promised size, drawn empty";
    EXPECT_LT (letGoMs, 1000.0) << "letting go waits for the decoding thread";
}
