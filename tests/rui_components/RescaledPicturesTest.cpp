/*
 * Tests RescaledPictures, a shared store of resampled copies of pictures at given sizes. get
 * returns one shared copy per picture and size, and resampledCount counts fresh resamples. A copy
 * that no caller holds is dropped in three cases: oldest first once a byte budget is exceeded;
 * when its source picture is released everywhere else and letGoOfOrphans runs; or when the same
 * picture is asked for at another size.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rui_components/RescaledPictures.h"

namespace
{
// Filled opaque orange, so a resampled copy can be checked by a single pixel.
juce::Image picture (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    return image;
}
} // namespace

TEST (RescaledPictures, ThePictureAtOneSizeIsResampledOnceAndShared)
{
    RescaledPictures shared;
    const auto source = picture (40, 20);

    const auto first = shared.get (source, 20, 10);
    const auto again = shared.get (source, 20, 10);
    const auto other = shared.get (source, 30, 15);

    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (20, 10));
    // The same pixel data pointer means the second get returned the stored copy rather than a new
    // resample.
    EXPECT_EQ (first.getPixelData(), again.getPixelData()) << "one copy for every control at that size";
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (30, 15));
    EXPECT_EQ (first.getPixelAt (10, 5), juce::Colours::orange);
    EXPECT_EQ (shared.size(), 2u);

    // An empty source or a zero dimension yields an invalid image. rescaledPicture also resamples
    // with no store at all.
    EXPECT_FALSE (shared.get ({}, 20, 10).isValid());
    EXPECT_FALSE (shared.get (source, 0, 10).isValid());
    EXPECT_FALSE (rescaledPicture (nullptr, source, 20, 0).isValid());
    EXPECT_EQ (rescaledPicture (nullptr, source, 20, 10).getBounds(), juce::Rectangle<int> (20, 10));
}

TEST (RescaledPictures, CopiesNobodyHoldsStayWithinTheBudgetOldestGoingFirst)
{
    // Each 100 x 100 ARGB copy takes 40,000 bytes.
    RescaledPictures shared (100000);
    std::vector<juce::Image> sources;
    for (int i = 0; i < 5; ++i)
        sources.push_back (picture (200, 200));

    // Only this copy stays held; the other results are discarded at once and count as unused.
    const auto inUse = shared.get (sources[0], 100, 100);
    for (int i : { 1, 2, 3 })
        shared.get (sources[(size_t) i], 100, 100);

    EXPECT_EQ (shared.size(), 4u);
    EXPECT_EQ (shared.unusedBytes(), 120000u) << "over the budget only until the next copy is made";

    shared.get (sources[4], 100, 100);
    EXPECT_EQ (shared.size(), 4u) << "the oldest unused copy made way";
    EXPECT_EQ (shared.get (sources[0], 100, 100).getPixelData(), inUse.getPixelData()) << "a copy in use is never dropped";

    // resampledCount rises only when get has to make a new copy, which shows which copies
    // survived.
    const auto made = shared.resampledCount();
    shared.get (sources[2], 100, 100);
    shared.get (sources[3], 100, 100);
    EXPECT_EQ (shared.resampledCount(), made) << "the newer copies were kept";
    shared.get (sources[1], 100, 100);
    EXPECT_EQ (shared.resampledCount(), made + 1) << "the oldest was dropped";
}

TEST (RescaledPictures, ACopyNobodyHoldsGoesWithItsPictureOrWhenThePictureIsAskedAtAnotherSize)
{
    RescaledPictures shared;
    auto kept = picture (200, 200);
    auto letGo = picture (200, 200);

    shared.get (kept, 100, 100);
    shared.get (letGo, 100, 100);
    EXPECT_EQ (shared.size(), 2u) << "both pictures are still held elsewhere";

    letGo = {};
    shared.letGoOfOrphans();
    EXPECT_EQ (shared.size(), 1u) << "a picture let go of everywhere else takes its copy along";

    const auto inUse = shared.get (kept, 80, 80);
    shared.get (kept, 60, 60);
    EXPECT_EQ (shared.size(), 2u) << "the unused copy at 100 x 100 went; the one in use stays";

    const auto made = shared.resampledCount();
    shared.get (kept, 60, 60);
    EXPECT_EQ (shared.resampledCount(), made) << "the size asked for last is kept for the next ask";
}
