/*
 * Tests image-sequence knobs built by GuiFactory: a slider whose value picks one frame from a
 * folder of numbered pictures at 1x or 2x. KnobRig writes the frames into a SkinFixture, has the
 * factory build the KNOB control from a one-entry document, and keeps a typed pointer to it.
 * placeAndLoad lays the knob out, pumps messages until its loader is idle, then lays it out again.
 * The tests cover frameForValue, decoding only the frames needed, sharing through the factory's
 * imageCache, a stalled loader, and switching between the 1x and 2x sets.
 */
#include "SkinFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageKnobComp.h"
#include "support/StalledFile.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// maxValue is passed as a string so fractional values can be tried; the image attribute names the
// frame folder.
juce::String knobDocument (const juce::String& maxValue = "64")
{
    return "<mainNode><uiControl name=\"KNOB\" x=\"100\" y=\"40\" maxValue=\"" + maxValue
         + "\" image=\"Images/Knobs/KNOB/\" param=\"Osc1 Level\" style=\"imageSlider\"/></mainNode>";
}

// Twice the design size; tests use it when they want the 2x set.
const juce::Rectangle<float> twiceTheDesign { 0, 0, 2000, 1000 };

struct KnobRig
{
    // Members are built in declaration order, so skin exists before factory. The frames must be on
    // disk before getComponentForData, which takes the frame list from the files.
    explicit KnobRig (int framesOnDisk, const juce::String& maxValue = "64")
        : factory (parameters, parserFor (knobDocument (maxValue)))
    {
        skin.writeSequence ("Images/Knobs/KNOB", framesOnDisk, 40, 40);
        // The factory hands back the base type; knob stays null if the control is not a
        // ResizableImageKnobComp.
        control = factory.getComponentForData ("KNOB", factory.parser.getData ("KNOB"));
        knob = dynamic_cast<ResizableImageKnobComp*> (control.get());
    }

    /** Lays the knob out in `target`, waits for the picture it shows and
        lays it out again with that picture's size, as the panel does. */
    bool placeAndLoad (juce::Rectangle<float> target = designArea)
    {
        place (*knob, target);
        const auto loaded = finishLoading();
        place (*knob, target);
        return loaded;
    }

    bool finishLoading()
    {
        return pumpUntil ([this] { return ! knob->isLoading(); });
    }

    /** Sets the value as a host would (the slider tells the knob at once). */
    void setValue (double value) { knob->ownedFader.setValue (value, juce::sendNotificationSync); }

    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    GuiFactory factory;
    std::unique_ptr<ResizableImageComponent> control;
    ResizableImageKnobComp* knob = nullptr;
};

// Collects the keys of a frame-to-picture map, i.e. the frames decoded so far.
std::set<int> framesHeld (const std::map<int, juce::Image>& set)
{
    std::set<int> frames;

    for (const auto& [frame, picture] : set)
        frames.insert (frame);

    return frames;
}
}

TEST (SequenceControl, MapsTheSliderValueOntoTheFrameRange)
{
    struct Case
    {
        double value, start, end;
        FrameRange frames;
        int expected;
    };

    // The value's share of start..end picks a frame and is truncated: 0.5 of 0..63 is 31.5, giving
    // 31. Values beyond end are not clamped here (2.0 gives 126), and an empty or reversed range
    // gives frame 0.
    const Case cases[] = {
        { 0.0, 0.0, 1.0, { 0, 63 }, 0 },
        { 0.5, 0.0, 1.0, { 0, 63 }, 31 },
        { 1.0, 0.0, 1.0, { 0, 63 }, 63 },
        { 2.0, 0.0, 1.0, { 0, 63 }, 126 },
        { 12.0, 0.0, 63.0, { 0, 63 }, 12 },
        { 5.0, 1.0, 1.0, { 0, 63 }, 0 },
        { 5.0, 3.0, 1.0, { 0, 63 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " in " + juce::String (c.start) + ".." + juce::String (c.end));
        EXPECT_EQ (ResizableImageSequenceComp::frameForValue (c.value, c.start, c.end, c.frames), c.expected);
    }
}

TEST (SequenceControl, ShowsTheFrameOfItsValueClampedToTheFramesThereAre)
{
    struct Case
    {
        int framesOnDisk;
        double value;
        int expectedFrame;
    };

    // Clamping happens in the control rather than in frameForValue. Value 1.5 would map to 94 but
    // frame 63 is shown, and with 10 frames on disk value 1.0 shows frame 9.
    for (const auto& c : { Case { 64, 0.0, 0 }, Case { 64, 0.5, 31 }, Case { 64, 1.0, 63 }, Case { 64, 1.5, 63 }, Case { 10, 1.0, 9 } })
    {
        SCOPED_TRACE (juce::String (c.framesOnDisk) + " frames, value " + juce::String (c.value));
        KnobRig rig (c.framesOnDisk);
        ASSERT_TRUE (rig.placeAndLoad());

        rig.knob->ownedFader.setRange (0.0, 1.0);
        rig.setValue (c.value);
        EXPECT_EQ (rig.knob->currentFrame, c.expectedFrame);
        EXPECT_EQ (centreColourOf (*rig.knob), frameColour (c.expectedFrame, false));
    }
}

TEST (SequenceControl, DecodesNothingBeforeItsFirstLayoutAndThenOnlyTheFrameItShows)
{
    KnobRig rig (64);
    EXPECT_FALSE (rig.knob->isLoading());
    // Creating the control lists the 64 frames from the files without decoding any of them.
    EXPECT_EQ (rig.knob->images.frames.size(), 64u) << "the frames there are, known from the files";
    EXPECT_TRUE (rig.knob->images.images1x.empty() && rig.knob->images.images2x.empty());

    // Frame 20's file answers only when let go, so the loader is surely still
    // at work when the value moves on.
    const auto frame20 = rig.skin.root().getChildFile ("Images/Knobs/KNOB/100/21.png");
    juce::MemoryBlock frame20Bytes;
    ASSERT_TRUE (frame20.loadFileAsData (frame20Bytes));
    testsupport::StalledFile stalledFrame (frame20);
    ASSERT_TRUE (stalledFrame.created && stalledFrame.holdOpenWith (frame20Bytes.getData(), frame20Bytes.getSize()));

    rig.setValue (20.0);
    EXPECT_TRUE (rig.knob->images.images1x.empty()) << "nothing decoded before the control is laid out";

    // The first layout starts the loader on frame 20, whose file is held open.
    place (*rig.knob, designArea);
    EXPECT_TRUE (rig.knob->isLoading()) << "the first picture comes from the loader";
    EXPECT_FALSE (rig.knob->currentImage.isValid());
    // Let go only once the loader is inside the file: one that came later
    // would wait in its open for a writer that never comes.
    ASSERT_TRUE (pumpUntil ([&] { return stalledFrame.hasBeenRead(); })) << "the loader never read frame 20";

    rig.setValue (30.0);
    EXPECT_TRUE (rig.knob->isLoading());
    EXPECT_FALSE (rig.knob->currentImage.isValid()) << "while the first picture loads nothing changes";

    stalledFrame.release();
    ASSERT_TRUE (rig.finishLoading());
    place (*rig.knob, designArea);
    EXPECT_EQ (rig.knob->currentFrame, 30);
    EXPECT_EQ (centreColourOf (*rig.knob), frameColour (30, false));
    // Only the frames actually asked for are decoded, and the factory's imageCache entry for KNOB
    // holds the same set.
    EXPECT_EQ (framesHeld (rig.knob->images.images1x), (std::set<int> { 20, 30 }));
    EXPECT_TRUE (rig.knob->images.images2x.empty());
    EXPECT_EQ (framesHeld (rig.factory.imageCache.at ("KNOB").images1x), (std::set<int> { 20, 30 }));

    rig.setValue (40.0);
    EXPECT_FALSE (rig.knob->isLoading()) << "a later step decodes its frame at once";
    EXPECT_EQ (centreColourOf (*rig.knob), frameColour (40, false));
}

TEST (SequenceControl, RebuildsTheDisplayedPictureOnlyWhenTheFrameOrScaleChanges)
{
    KnobRig rig (64);
    ASSERT_TRUE (rig.placeAndLoad());

    const auto pixelsOf = [&] { return rig.knob->displayedImage.getPixelData(); };
    const auto before = pixelsOf();
    ASSERT_NE (before, nullptr);

    // A range of 0..630 over frames 0..63 gives ten units per frame, so 0.5 stays in frame 0 and
    // 20 gives frame 2.
    rig.knob->ownedFader.setRange (0.0, 630.0, 0.0);
    rig.setValue (0.5);
    EXPECT_EQ (pixelsOf(), before) << "value within frame 0";

    rig.setValue (20.0);
    const auto frame2 = pixelsOf();
    EXPECT_NE (frame2, before);

    // 800 of the 1000-pixel design width is 0.8, so the 40-pixel frame is drawn at 32.
    place (*rig.knob, { 0, 0, 800, 400 });
    EXPECT_NE (pixelsOf(), frame2) << "a new scale rebuilds the same frame";
    EXPECT_EQ (rig.knob->displayedImage.getWidth(), 32);
}

TEST (SequenceControl, AFractionalMaxValueTakesTheNextWholePictureToo)
{
    // With 65 files on disk, maxValue 63.5 yields 64 frames: the fraction is rounded up to 64, not
    // down to 63.
    KnobRig rig (65, "63.5");
    EXPECT_EQ (rig.knob->images.frames.size(), 64u);
}

TEST (SequenceControl, AFrameMissingInOneResolutionOrUnreadableIsLeftOutOfBoth)
{
    // The rig starts with no frames, and its control is dropped so a new one can be built after
    // the files are changed.
    KnobRig rig (0);
    rig.control.reset();
    rig.skin.writeSequence ("Images/Knobs/KNOB", 4, 40, 40);
    // 200/2.png is frame 1 at 2x, so frame 1 is left out of both sets. 100/3.png is frame 2, which
    // stays listed until a decode of it fails.
    rig.skin.root().getChildFile ("Images/Knobs/KNOB/200/2.png").deleteFile();
    rig.skin.root().getChildFile ("Images/Knobs/KNOB/100/3.png").replaceWithText ("not a picture");

    rig.control = rig.factory.getComponentForData ("KNOB", rig.factory.parser.getData ("KNOB"));
    rig.knob = dynamic_cast<ResizableImageKnobComp*> (rig.control.get());
    EXPECT_EQ (rig.knob->images.frames, (std::set<int> { 0, 2, 3 }));
    ASSERT_TRUE (rig.placeAndLoad());

    // Value 2 reaches the unreadable frame: it leaves the frames, shows
    // nothing, and the knob's range now ends one frame earlier.
    rig.knob->ownedFader.setRange (0.0, 3.0, 1.0);
    rig.setValue (2.0);
    EXPECT_FALSE (rig.knob->currentImage.isValid());
    EXPECT_EQ (rig.knob->images.frames, (std::set<int> { 0, 3 }));
    EXPECT_EQ (rig.factory.imageCache.at ("KNOB").frames, (std::set<int> { 0, 3 }));
}

TEST (SequenceControl, DrawsItsPictureAtOneAndTwoTimesTheDesignSize)
{
    for (const auto twoX : { false, true })
    {
        SCOPED_TRACE (twoX ? "2x" : "1x");
        KnobRig rig (64);
        rig.setValue (10.0);
        ASSERT_TRUE (rig.placeAndLoad (twoX ? twiceTheDesign : designArea));

        // The 2x knob is 80 pixels wide, twice the 40-pixel design size.
        EXPECT_EQ (rig.knob->getWidth(), twoX ? 80 : 40);
        EXPECT_EQ (centreColourOf (*rig.knob), frameColour (10, twoX));
        EXPECT_TRUE (rig.knob->images.pictures (! twoX).empty()) << "the other set is never decoded";
    }
}

TEST (SequenceControl, ADragOverTheWholeRangeDrawsEveryFrameWithoutWaiting)
{
    for (const auto twoX : { false, true })
    {
        SCOPED_TRACE (twoX ? "2x" : "1x");
        KnobRig rig (64);
        const auto target = twoX ? twiceTheDesign : designArea;
        ASSERT_TRUE (rig.placeAndLoad (target));

        // The player presses the knob and drags it up 100 pixels (its whole
        // range) a pixel at a time, as fast as the events come.
        auto& fader = rig.knob->ownedFader;
        // Each drag step puts the pointer one pixel higher than the press point. The frame current
        // after each event must already be on screen.
        const auto from = fader.getLocalBounds().getCentre().toFloat();
        fader.mouseDown (mouseEventAt (fader, from));
        EXPECT_TRUE (rig.knob->isLoading()) << "the turn has the loader decode the rest of the set";

        std::set<int> drawn { rig.knob->currentFrame };

        for (int dy = 1; dy <= 100; ++dy)
        {
            fader.mouseDrag (testsupport::mouseDragEvent (fader, from, from.translated (0.0f, (float) -dy)));
            const auto frame = rig.knob->currentFrame;
            ASSERT_EQ (centreColourOf (*rig.knob), frameColour (frame, twoX)) << "frame " << frame;
            drawn.insert (frame);
        }

        fader.mouseUp (mouseEventAt (fader, from.translated (0.0f, -100.0f)));
        // All 64 frames were drawn on the way up.
        EXPECT_EQ (drawn.size(), 64u);

        ASSERT_TRUE (rig.finishLoading());
        EXPECT_EQ (rig.knob->images.pictures (twoX).size(), 64u) << "a turned knob keeps its sequence";
        EXPECT_TRUE (rig.knob->images.pictures (! twoX).empty());
    }
}

TEST (SequenceControl, CrossingTheDesignWidthKeepsAPictureUpAndThenLetsGoOfTheOtherSet)
{
    for (const auto toTwoX : { true, false })
    {
        SCOPED_TRACE (toTwoX ? "1x to 2x" : "2x to 1x");
        KnobRig rig (64);
        rig.setValue (5.0);
        ASSERT_TRUE (rig.placeAndLoad (toTwoX ? designArea : twiceTheDesign));

        // Moving across the design width switches sets, while the old set's picture may still be
        // the one shown.
        place (*rig.knob, toTwoX ? twiceTheDesign : designArea);
        EXPECT_EQ (rig.knob->getWidth(), toTwoX ? 80 : 40) << "sized as the new set";
        // Until the new set's frame arrives the other set's picture stands in;
        // a loader quick enough to beat the layout may already have brought
        // it. Either way a picture shows, never a blank.
        const auto shown = centreColourOf (*rig.knob);
        EXPECT_TRUE (shown == frameColour (5, ! toTwoX) || shown == frameColour (5, toTwoX)) << "nothing drawn at the crossing";

        ASSERT_TRUE (rig.finishLoading());
        EXPECT_EQ (centreColourOf (*rig.knob), frameColour (5, toTwoX));
        // Once the new frame is in, the other set is released from the knob and from the factory's
        // cache.
        EXPECT_TRUE (rig.knob->images.pictures (! toTwoX).empty());
        EXPECT_TRUE (rig.factory.imageCache.at ("KNOB").pictures (! toTwoX).empty());
    }
}
