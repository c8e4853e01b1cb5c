/*
 * Tests the image button control that GuiFactory builds from a skin entry. It covers which on, off
 * and pressed pictures it loads, how it rescales them with the layout, and how it swaps its 1x and
 * 2x sets while the 2x set loads on the loader's thread. It also covers drawing and toggling.
 * ButtonRig ties a SkinFixture, a parameter map and a factory together. Its make places a control,
 * waits for its loader and places it again, so each test starts from installed pictures.
 */
#include "SkinFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageButtonComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// Builds one imageButton entry at (100, 40) whose pictures are the stem's _On and _Off files. The
// extra text is pasted in as further attributes, such as a radio group id.
juce::String buttonEntry (const juce::String& name, const juce::String& stem, const juce::String& extra = {})
{
    const auto on = "Images/Buttons/_x_/" + stem + "_On.png";
    const auto off = "Images/Buttons/_x_/" + stem + "_Off.png";
    return "<uiControl name=\"" + name + "\" x=\"100\" y=\"40\" style=\"imageButton\" onImage=\"" + on
         + "\" offImage=\"" + off + "\" " + extra + "/>";
}

struct ButtonRig
{
    // The factory is built from parameters, so parameters must stay declared before factory:
    // members are constructed in declaration order.
    explicit ButtonRig (const juce::String& entries)
        : factory (parameters, parserFor ("<mainNode>" + entries + "</mainNode>"))
    {
    }

    /** The button, laid out at `target` with the pictures it shows loaded. */
    ResizableImageButtonComp* make (const juce::String& name, juce::Rectangle<float> target = designArea)
    {
        // The rig owns every control it makes, so returned pointers live as long as the rig.
        // Calling make again for a name builds a new control.
        controls.push_back (factory.getComponentForData (name, factory.parser.getData (name)));
        auto* button = dynamic_cast<ResizableImageButtonComp*> (controls.back().get());
        // The second placing lays the control out again with whatever pictures the loader brought
        // while the test waited.
        place (*button, target);
        pumpUntil ([button] { return ! button->isLoading(); });
        place (*button, target);
        return button;
    }

    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    GuiFactory factory;
    std::vector<std::unique_ptr<ResizableImageComponent>> controls;
};

bool sharesPixels (const juce::Image& a, const juce::Image& b)
{
    // True only when both images refer to the same pixel data, not merely equal pixels.
    return a.getPixelData() == b.getPixelData();
}
}

TEST (ButtonControl, PressedPicturesFallBackToTheUnpressedOnes)
{
    const auto withPressed = "onDownImage=\"Images/Buttons/_x_/P_On.png\" offDownImage=\"Images/Buttons/_x_/P_Off.png\"";
    // plain names no pressed pictures. pressed points them at the P files, written 30x15 instead
    // of 20x10.
    ButtonRig rig (buttonEntry ("plain", "A") + buttonEntry ("pressed", "A", withPressed));
    rig.skin.writeButton ("A", 20, 10);
    rig.skin.writeButton ("P", 30, 15);

    // At 2000 wide only the 2x set is loaded, with four pictures. Without pressed pictures,
    // indices 2 and 3 repeat 0 and 1.
    const auto* plain = rig.make ("plain", { 0, 0, 2000, 1000 });
    ASSERT_EQ (plain->images.images2x.size(), 4u);
    EXPECT_TRUE (plain->images.images1x.empty());
    plain = rig.make ("plain");
    ASSERT_EQ (plain->images.images1x.size(), 4u);

    // The first control, made at 2000 wide, still holds its 2x set while the second holds the 1x
    // set, so the loop can check both.
    const auto& twoXPictures = rig.controls.front()->images.images2x;

    for (const auto* set : { &plain->images.images1x, &twoXPictures })
    {
        EXPECT_EQ (set->at (2).getPixelAt (0, 0), set->at (0).getPixelAt (0, 0));
        EXPECT_EQ (set->at (3).getPixelAt (0, 0), set->at (1).getPixelAt (0, 0));
        EXPECT_NE (set->at (0).getPixelAt (0, 0), set->at (1).getPixelAt (0, 0));
    }

    // The 2x picture of the 20-wide button is 40 wide.
    EXPECT_EQ (twoXPictures.at (0).getWidth(), 40);

    const auto* pressed = rig.make ("pressed");
    EXPECT_EQ (pressed->images.images1x.at (2).getWidth(), 30);
    EXPECT_EQ (pressed->images.images1x.at (3).getWidth(), 30);
    // The 30-wide pressed picture is 60 wide in the 2x set.
    EXPECT_EQ (rig.make ("pressed", { 0, 0, 2000, 1000 })->images.images2x.at (3).getWidth(), 60);
}

TEST (ButtonControl, WithoutItsOffPictureItLoadsNothingAndLeavesTheCacheEmpty)
{
    ButtonRig rig (buttonEntry ("b", "Missing"));
    const auto* button = rig.make ("b");

    // Nothing was written for the Missing stem. So no frames load, loading ends, and no 1x set is
    // cached under the control's name.
    EXPECT_TRUE (button->images.frames.empty());
    EXPECT_FALSE (button->isLoading());
    EXPECT_TRUE (rig.factory.imageCache["b"].images1x.empty());
}

TEST (ButtonControl, RescalesItsPicturesLikeTheKnobsAndOnlyWhenTheScaleChanges)
{
    ButtonRig rig (buttonEntry ("b", "A"));
    rig.skin.writeButton ("A", 50, 20);
    auto* button = rig.make ("b");

    place (*button, { 0, 0, 2000, 1000 });
    EXPECT_EQ (button->innerButton.normalImage.getWidth(), 100) << "2x picture 100 wide, scale 2";
    EXPECT_EQ (button->innerButton.normalImage.getHeight(), 40);

    // The 2x pictures load on the loader's thread; until they come the 1x
    // ones stand in. Once they are in, what a placing installs depends on the
    // scale alone.
    pumpUntil ([button] { return ! button->isLoading(); });
    // At 1500 wide the 2x picture of 100x40 is shown at half size times 1.5: 75x30.
    place (*button, { 0, 0, 1500, 750 });
    EXPECT_EQ (button->innerButton.normalImageOn.getWidth(), 75);
    EXPECT_EQ (button->innerButton.normalImageOn.getHeight(), 30);

    // Copying a juce::Image shares its pixels, so sharesPixels tells whether the next placing
    // replaced the picture.
    const auto installed = button->innerButton.downImage;
    place (*button, { 0, 0, 1500, 750 });
    EXPECT_TRUE (sharesPixels (button->innerButton.downImage, installed)) << "same scale: pictures untouched";
    EXPECT_FALSE (button->innerButton.needsImageRefresh);
}

TEST (ButtonControl, InstallsItsPicturesEvenWhenFirstPlacedAtTwiceTheDesignSize)
{
    ButtonRig rig (buttonEntry ("b", "A"));
    rig.skin.writeButton ("A", 50, 20);
    // Placed straight at 2000 wide, the 50-wide design must still end with 2x pictures 100 wide
    // installed.
    auto* button = rig.make ("b", { 0, 0, 2000, 1000 });
    EXPECT_EQ (button->innerButton.normalImage.getWidth(), 100);
}

TEST (ButtonControl, CrossingTheDesignWidthKeepsItsPicturesUpAndThenLetsGoOfTheOtherSet)
{
    ButtonRig rig (buttonEntry ("b", "A"));
    rig.skin.writeButton ("A", 20, 10);
    auto* button = rig.make ("b");
    button->innerButton.setToggleState (true, juce::dontSendNotification);

    // At scale 2 the size comes from the 2x set: 40 / 2 * 2 = 40, the same as the 1x 20 * 2.
    place (*button, { 0, 0, 2000, 1000 });
    EXPECT_EQ (button->getWidth(), 40) << "sized as the 2x set";
    // The 1x pictures stand in while the 2x ones load; a loader quick enough
    // to beat the layout may already have brought them. Never a blank.
    const auto shown = centreColourOf (*button);
    // frameColour (1, true) means the 2x on picture already shows. Otherwise the 1x picture must
    // be standing in while loading goes on.
    if (shown != frameColour (1, true))
    {
        EXPECT_EQ (shown, frameColour (1, false)) << "the 1x pictures stand in";
        EXPECT_TRUE (button->isLoading());
    }

    // Once loading ends, the 2x picture shows and the 1x set is dropped from both the control and
    // the factory's cache.
    ASSERT_TRUE (pumpUntil ([button] { return ! button->isLoading(); }));
    EXPECT_EQ (centreColourOf (*button), frameColour (1, true));
    EXPECT_TRUE (button->images.images1x.empty());
    EXPECT_TRUE (rig.factory.imageCache.at ("b").images1x.empty());
}

TEST (ButtonControl, DrawsThePictureOfItsStateAndDimsWhenDisabled)
{
    // Each pass builds a fresh rig, so the 1x and 2x runs share no loaded pictures.
    for (const auto twoX : { false, true })
    {
        SCOPED_TRACE (twoX ? "2x" : "1x");
        ButtonRig rig (buttonEntry ("b", "A"));
        rig.skin.writeButton ("A", 20, 10);
        auto* button = rig.make ("b", twoX ? juce::Rectangle<float> (0, 0, 2000, 1000) : designArea);

        EXPECT_EQ (centreColourOf (*button), frameColour (0, twoX));

        button->innerButton.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (centreColourOf (*button), frameColour (1, twoX));

        button->setEnabled (false);
        // A disabled button draws at about 0.4 alpha.
        EXPECT_NEAR (centreColourOf (*button).getFloatAlpha(), 0.4f, 0.01f);
    }
}

TEST (ButtonControl, AGroupedButtonTurnsOnWhenClickedAndStaysOnWhenClickedAgain)
{
    // Switching the partners of a group off is the parameter binding's work:
    // each inner button sits alone in its own control.
    ButtonRig rig (buttonEntry ("first", "A", "radioGrpId=\"1010\""));
    rig.skin.writeButton ("A", 20, 10);
    auto* first = rig.make ("first");
    EXPECT_EQ (first->innerButton.getRadioGroupId(), 1010);

    // triggerClick posts the click as a message, so the toggle is awaited while the message loop
    // runs.
    first->innerButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return first->innerButton.getToggleState(); }, 1000));

    first->innerButton.triggerClick();
    // A condition that never holds just runs the message loop for the limit, so the second click
    // is handled before the state is checked.
    pumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (first->innerButton.getToggleState());
}
