// The main panel's pictures with the build's skin: which set it decodes,
// that a knob turned over its whole range and a panel resized across its
// design width draw every frame with a picture, and what it lets go of.

#include "PanelFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/ResizableImageBackgroundComp.h"
#include "rui_components/SkinPictures.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageSequenceComp.h"

#include <set>

using namespace displaytest;

namespace
{
bool isSequence (const ResizableImageComponent& c) { return dynamic_cast<const ResizableImageSequenceComp*> (&c) != nullptr; }

/** The controls of the panel that show a picture: knobs, wheels and buttons
    that have frames (the LFOs' hidden rate knobs included). */
std::vector<ResizableImageComponent*> picturedControls (VelmoraMainComponent& panel)
{
    std::vector<ResizableImageComponent*> found;

    for (auto* c : panel.allControls)
        if (! c->images.frames.empty() && (isSequence (*c) || dynamic_cast<ResizableImageButtonComp*> (c) != nullptr))
            found.push_back (c);

    return found;
}

/** Why `c` would be drawn without a picture now, or empty. */
juce::String blankReason (ResizableImageComponent& c)
{
    if (auto* button = dynamic_cast<ResizableImageButtonComp*> (&c))
        return button->innerButton.getCurrentImage().isValid() ? juce::String() : "no button picture";

    if (! c.currentImage.isValid() || ! c.displayedImage.isValid())
        return "no picture for frame " + juce::String (c.currentFrame);

    // The picture has the size of the set in use (a stand-in is resampled to it).
    const auto expected = c.floatBounds.getWidth() * (c.uses2x ? 2.0f : 1.0f) / c.scale.x;
    return std::abs ((float) c.currentImage.getWidth() - expected) <= 1.0f ? juce::String() : "picture of the wrong size";
}

bool holdsOnly (const GuiFactory& factory, bool twoX)
{
    return std::all_of (factory.imageCache.begin(), factory.imageCache.end(),
                        [twoX] (const auto& entry) { return entry.second.pictures (! twoX).empty(); });
}
} // namespace

TEST_F (PanelFixture, DecodesOnlyTheSetItsSizeUsesAndOnlyTheFrameEachKnobShows)
{
    ASSERT_GT (0.9f * (float) panelSize.getWidth(), panel->getDesignArea().getWidth()) << "the fixture's panel shows the 2x set";
    ASSERT_TRUE (holdsOnly (*processor.guiFactory, true));

    for (auto* c : picturedControls (*panel))
    {
        SCOPED_TRACE (c->controlName);
        EXPECT_EQ (blankReason (*c), juce::String());

        if (isSequence (*c))
        {
            EXPECT_EQ (c->images.images2x.size(), 1u);
        }
    }
}

TEST_F (PanelFixture, ResizingAcrossTheDesignWidthDrawsEveryControlWithAPictureAtEveryStep)
{
    const auto controls = picturedControls (*panel);
    ASSERT_GT (controls.size(), 80u);

    // Down across the switch and up again, 10 pixels a step, with no time for
    // the loaders between steps: each step must draw from what is there.
    std::vector<int> widths;

    for (int w = 1650; w >= 1540; w -= 10)
        widths.push_back (w);

    for (int w = 1550; w <= 1650; w += 10)
        widths.push_back (w);

    for (const auto w : widths)
    {
        panel->setBounds (0, 0, w, panelSize.getHeight());
        juce::Image shown (juce::Image::ARGB, w, panelSize.getHeight(), true);
        juce::Graphics g (shown);
        panel->paintEntireComponent (g, false);

        for (auto* c : controls)
            ASSERT_EQ (blankReason (*c), juce::String()) << c->controlName << " at width " << w;

        for (const auto& [key, picture] : panel->keyboard.releasedScaled)
            ASSERT_TRUE (picture.isValid()) << "key " << key << " at width " << w;
    }

    ASSERT_TRUE (pumpUntil ([this] { return ! panel->isStillLoading(); }, 30000));
    EXPECT_TRUE (holdsOnly (*processor.guiFactory, true)) << "back at 2x, nothing of the 1x set is kept";

    panel->setBounds (0, 0, 1400, panelSize.getHeight());
    ASSERT_TRUE (pumpUntil ([this] { return ! panel->isStillLoading(); }, 30000));
    EXPECT_TRUE (holdsOnly (*processor.guiFactory, false)) << "at 1x, nothing of the 2x set is kept";

    for (auto* c : controls)
        EXPECT_EQ (blankReason (*c), juce::String()) << c->controlName;
}

TEST_F (PanelFixture, AKnobTurnedOverItsWholeRangeDrawsEachOfItsFramesAsItGoes)
{
    auto* knob = controlNamed ("KNOBS_VCF-1-CUTOFF");
    ASSERT_NE (knob, nullptr);
    auto& fader = *knob->getOwnedFader();
    const auto from = fader.getLocalBounds().getCentre().toFloat();
    std::set<int> drawn;

    // Down past the bottom, then up over the whole range (100 pixels) and
    // past the top, a pixel at a time, as fast as the events come.
    fader.mouseDown (testsupport::mouseEventAt (fader, from));

    for (int dy = -100; dy <= 100; ++dy)
    {
        fader.mouseDrag (testsupport::mouseDragEvent (fader, from, from.translated (0.0f, (float) -dy)));
        ASSERT_EQ (blankReason (*knob), juce::String()) << "step " << dy;
        ASSERT_EQ (knob->currentImage.getPixelData(), knob->images.images2x.at (knob->currentFrame).getPixelData());
        drawn.insert (knob->currentFrame);
    }

    fader.mouseUp (testsupport::mouseEventAt (fader, from));
    EXPECT_EQ (drawn.size(), knob->images.frames.size());

    ASSERT_TRUE (pumpUntil ([knob] { return ! knob->isLoading(); }));
    EXPECT_EQ (knob->images.images2x.size(), 64u) << "the turned knob keeps its sequence";
    EXPECT_EQ (controlNamed ("KNOBS_VCF-1-RESO")->images.images2x.size(), 1u) << "another knob still holds one frame";
}

TEST_F (PanelFixture, ReadsOnlyTheSizesOfThePicturesThatPlaceItAndDrawsTheBackgroundFromItsFile)
{
    const auto picture1x = juce::ImageFileFormat::loadFrom (SkinPictures::resolve ("Images/Background/background.png"));
    ASSERT_TRUE (picture1x.isValid());
    EXPECT_EQ (panel->getDesignArea(), picture1x.getBounds().toFloat());

    // The design canvas and the holders that place the keyboard and the
    // display are never drawn: nothing of them is decoded.
    EXPECT_TRUE (LazyPicture::isPending (panel->backgroundImage));
    EXPECT_TRUE (LazyPicture::isPending (panel->keyboardBackPanel->currentImage));
    EXPECT_TRUE (LazyPicture::isPending (panel->lcdBackground->currentImage));

    // The 2x background, decoded beside the building of the panel, draws as
    // the picture read at once does.
    const auto snapshot = [this] { return panel->createComponentSnapshot (panel->getLocalBounds(), false); };
    const auto drawn = snapshot();
    panel->panelPicture2x = juce::ImageFileFormat::loadFrom (SkinPictures::resolve ("Images/Background/background_2x.png"));
    const auto expected = snapshot();

    ASSERT_EQ (drawn.getBounds(), expected.getBounds());

    for (int y = 0; y < drawn.getHeight(); y += 3)
        for (int x = 0; x < drawn.getWidth(); x += 3)
            ASSERT_EQ (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
}
