#include "SkinFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageKnobComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
juce::String knobDocument (const juce::String& maxValue = "64")
{
    return "<mainNode><uiControl name=\"KNOB\" x=\"100\" y=\"40\" maxValue=\"" + maxValue
         + "\" image=\"Images/Knobs/KNOB/\" param=\"Osc1 Level\" style=\"imageSlider\"/></mainNode>";
}

struct KnobRig
{
    explicit KnobRig (int framesOnDisk, const juce::String& maxValue = "64")
        : factory (parameters, parserFor (knobDocument (maxValue)))
    {
        skin.writeSequence ("Images/Knobs/KNOB", framesOnDisk, 40, 40);
        control = factory.getComponentForData ("KNOB", factory.parser.getData ("KNOB"));
        knob = dynamic_cast<ResizableImageKnobComp*> (control.get());
    }

    bool finishLoading()
    {
        return pumpUntil ([this] { return ! knob->isLoading(); });
    }

    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    GuiFactory factory;
    std::unique_ptr<ResizableImageComponent> control;
    ResizableImageKnobComp* knob = nullptr;
};
}

TEST (SequenceControl, MapsTheSliderValueOntoTheFrameRange)
{
    struct Case
    {
        double value, start, end;
        FrameRange frames;
        int expected;
    };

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

TEST (SequenceControl, ShowsTheFrameOfItsValueClampedToTheLoadedFrames)
{
    struct Case
    {
        int framesOnDisk;
        double value;
        int expectedFrame;
    };

    for (const auto& c : { Case { 64, 0.0, 0 }, Case { 64, 0.5, 31 }, Case { 64, 1.0, 63 }, Case { 64, 1.5, 63 }, Case { 10, 1.0, 9 } })
    {
        SCOPED_TRACE (juce::String (c.framesOnDisk) + " frames, value " + juce::String (c.value));
        KnobRig rig (c.framesOnDisk);
        ASSERT_TRUE (rig.finishLoading());

        rig.knob->ownedFader.setRange (0.0, 1.0);
        rig.knob->ownedFader.setValue (c.value, juce::dontSendNotification);
        rig.knob->onValueChanged (false);
        EXPECT_EQ (rig.knob->currentFrame, c.expectedFrame);
    }
}

TEST (SequenceControl, ShowsNothingWhileLoadingAndThenTheFrameOfTheLatestValue)
{
    KnobRig rig (64);

    EXPECT_TRUE (rig.knob->images.images1x.empty()) << "pictures are handed over only when complete";
    rig.knob->ownedFader.setValue (20.0);
    EXPECT_FALSE (rig.knob->currentImage.isValid());

    ASSERT_TRUE (rig.finishLoading());
    EXPECT_EQ (rig.knob->images.images1x.size(), 64u);
    EXPECT_EQ (rig.knob->images.images2x.size(), 64u);
    EXPECT_EQ (rig.knob->currentFrame, 20);
}

TEST (SequenceControl, RebuildsTheDisplayedPictureOnlyWhenTheFrameOrScaleChanges)
{
    KnobRig rig (64);
    ASSERT_TRUE (rig.finishLoading());
    place (*rig.knob, designArea);

    const auto pixelsOf = [&] { return rig.knob->displayedImage.getPixelData(); };
    const auto before = pixelsOf();
    ASSERT_NE (before, nullptr);

    rig.knob->ownedFader.setRange (0.0, 630.0, 0.0);
    rig.knob->ownedFader.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (pixelsOf(), before) << "value within frame 0";

    rig.knob->ownedFader.setValue (20.0, juce::sendNotificationSync);
    const auto frame2 = pixelsOf();
    EXPECT_NE (frame2, before);

    place (*rig.knob, { 0, 0, 800, 400 });
    EXPECT_NE (pixelsOf(), frame2) << "a new scale rebuilds the same frame";
    EXPECT_EQ (rig.knob->displayedImage.getWidth(), 32);
}

TEST (SequenceControl, AFractionalMaxValueLoadsTheNextWholePictureToo)
{
    KnobRig rig (65, "63.5");
    ASSERT_TRUE (rig.finishLoading());
    EXPECT_EQ (rig.knob->images.images1x.size(), 64u);
}

TEST (SequenceControl, AFrameMissingInOneResolutionIsLeftOut)
{
    KnobRig rig (0);
    rig.control.reset();
    rig.skin.writeSequence ("Images/Knobs/KNOB", 3, 40, 40);
    rig.skin.root().getChildFile ("Images/Knobs/KNOB/200/2.png").deleteFile();

    rig.control = rig.factory.getComponentForData ("KNOB", rig.factory.parser.getData ("KNOB"));
    rig.knob = dynamic_cast<ResizableImageKnobComp*> (rig.control.get());
    ASSERT_TRUE (rig.finishLoading());

    EXPECT_EQ (rig.knob->images.images1x.count (1), 0u);
    EXPECT_EQ (rig.knob->images.images2x.count (1), 0u);
    EXPECT_EQ (rig.knob->images.images1x.size(), 2u);
}

TEST (SequenceControl, DrawsItsPictureAtOneAndTwoTimesTheDesignSize)
{
    for (const auto twoX : { false, true })
    {
        SCOPED_TRACE (twoX ? "2x" : "1x");
        KnobRig rig (64);
        ASSERT_TRUE (rig.finishLoading());
        rig.knob->ownedFader.setValue (10.0);

        place (*rig.knob, twoX ? juce::Rectangle<float> (0, 0, 2000, 1000) : designArea);

        EXPECT_EQ (rig.knob->getWidth(), twoX ? 80 : 40);
        EXPECT_EQ (centreColourOf (*rig.knob), frameColour (10, twoX));
    }
}
