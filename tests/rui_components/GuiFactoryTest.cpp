/*
 * Exercises the factory that turns layout entries into controls. It checks which control each
 * style number makes and how knobs, faders and buttons take settings from their entries and from
 * parameters. It also checks how pictures pass between a control and the factory's per-name cache.
 * FactoryRig owns a fixture skin and a factory parsed from the inline layout. Controls load
 * nothing until their first place() call and are registered under their name while alive. Pictures
 * decoded for a control remain in imageCache after it is destroyed, so a later namesake starts
 * from them.
 */
#include "SkinFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/ResizableImageBackgroundComp.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageFaderComp.h"
#include "rui_components/ResizableImageKnobComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// NOFOLDER gets no pictures. key1 gets its pictures only in the last test, and the BG paths are
// never written.
const juce::String layout =
    "<mainNode>"
    "<uiControl name=\"KNOB\" x=\"100\" y=\"40\" maxValue=\"64\" image=\"Images/Knobs/KNOB/\" style=\"imageSlider\" mouseDragType=\"Rotary\"/>"
    "<uiControl name=\"WHEEL\" x=\"10\" y=\"40\" maxValue=\"63\" image=\"Images/Knobs/WHEEL/\" style=\"imageFader\"/>"
    "<uiControl name=\"BUTTON\" x=\"300\" y=\"40\" style=\"imageButton\" onImage=\"Images/Buttons/_x_/B_On.png\" "
    "offImage=\"Images/Buttons/_x_/B_Off.png\" radioGrpId=\"1004\"/>"
    "<uiControl name=\"NOFOLDER\" maxValue=\"64\" image=\"Images/Knobs/NOFOLDER/\" style=\"imageSlider\"/>"
    "<uiControl name=\"key1\" style=\"imageMidiKeyComponent\" image=\"Images/Keyboard/Normal/\"/>"
    "<uiControl name=\"BG\" style=\"imageBgComponent\" image=\"Images/bg.png\" image2xPath=\"Images/bg_2x.png\"/>"
    "</mainNode>";

struct FactoryRig
{
    // skin and parameters are declared before factory, so both exist when the factory is built.
    // The pictures are written afterwards, which works because nothing is read before the first
    // layout.
    FactoryRig() : factory (parameters, parserFor (layout))
    {
        // KNOB has 64 frames of 40 x 40, WHEEL has 63 of 20 x 60, and button B is 20 x 10.
        skin.writeSequence ("Images/Knobs/KNOB", 64, 40, 40);
        skin.writeSequence ("Images/Knobs/WHEEL", 63, 20, 60);
        skin.writeButton ("B", 20, 10);
    }

    std::unique_ptr<ResizableImageComponent> make (const juce::String& name, int style)
    {
        // The parsed entry is copied and its style overridden, so the style table can build names
        // such as "control1" that are absent from the layout.
        auto data = factory.parser.getData (name);
        data.style = style;
        return factory.getComponentForData (name, data);
    }

    std::unique_ptr<ResizableImageComponent> make (const juce::String& name)
    {
        return make (name, factory.parser.getData (name).style);
    }

    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    GuiFactory factory;
};

bool startedNoLoader (const ResizableImageComponent& control)
{
    // Idle means neither the background loader nor the timer is running.
    return ! control.isLoaderRunning() && ! control.isTimerRunning();
}
}

TEST (GuiFactory, MakesTheControlOfEachStyleAndNothingForTheOthers)
{
    FactoryRig rig;

    struct Case
    {
        int style;
        std::function<bool (ResizableImageComponent*)> isExpected;
    };

    // Styles 4, 0 and 9 make nothing. Style 5 makes the plain base class, and 7 makes a background
    // that is not a key.
    const Case cases[] = {
        { 1, [] (auto* c) { return dynamic_cast<ResizableImageKnobComp*> (c) != nullptr && c->hasOverlay; } },
        { 2, [] (auto* c) { return dynamic_cast<ResizableImageFaderComp*> (c) != nullptr && ! c->hasOverlay; } },
        { 3, [] (auto* c) { return dynamic_cast<ResizableImageButtonComp*> (c) != nullptr && ! c->hasOverlay; } },
        { 4, [] (auto* c) { return c == nullptr; } },
        { 5, [] (auto* c) { return c != nullptr && typeid (*c) == typeid (ResizableImageComponent); } },
        { 6, [] (auto* c) { return dynamic_cast<ResizableImageOverlayComp*> (c) != nullptr; } },
        { 7, [] (auto* c) { return dynamic_cast<ResizableImageBackgroundComp*> (c) != nullptr
                                && dynamic_cast<ResizableImageMidiKeyComp*> (c) == nullptr; } },
        { 8, [] (auto* c) { return dynamic_cast<ResizableImageMidiKeyComp*> (c) != nullptr; } },
        { 0, [] (auto* c) { return c == nullptr; } },
        { 9, [] (auto* c) { return c == nullptr; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("style " + juce::String (c.style));
        const auto name = "control" + juce::String (c.style);
        auto control = rig.make (name, c.style);

        EXPECT_TRUE (c.isExpected (control.get()));
        // A name is registered exactly when a control was made for it.
        EXPECT_EQ (rig.factory.createdComponents.count (name), control != nullptr ? 1u : 0u);
    }
}

TEST (GuiFactory, SetsUpKnobsFadersAndButtonsFromTheirEntries)
{
    FactoryRig rig;

    auto knob = rig.make ("KNOB");
    EXPECT_EQ (knob->ownedFader.getSliderStyle(), juce::Slider::Rotary);
    // maxValue 64 gives a maximum of 63, one step per frame indexed 0 to 63; WHEEL's 63 likewise
    // gives 62.
    EXPECT_EQ (knob->ownedFader.getMaximum(), 63.0);
    EXPECT_EQ (knob->ownedFader.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (knob->ownedFader.isVisible());
    EXPECT_EQ (knob->ownedFader.getParentComponent(), knob.get());

    auto wheel = rig.make ("WHEEL");
    EXPECT_EQ (wheel->ownedFader.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (wheel->ownedFader.getMaximum(), 62.0);

    auto button = rig.make ("BUTTON");
    auto& inner = dynamic_cast<ResizableImageButtonComp&> (*button).innerButton;
    // The radio group comes from radioGrpId, and clicking toggles the state.
    EXPECT_EQ (inner.getRadioGroupId(), 1004);
    EXPECT_TRUE (inner.getClickingTogglesState());
    EXPECT_EQ (inner.getParentComponent(), button.get());

    // An overlay is built by style override under the name "KNOB_Overlay".
    auto overlay = rig.make ("KNOB_Overlay", GuiXmlParser::imageOverlay);
    auto& frame = dynamic_cast<ResizableImageOverlayComp&> (*overlay);
    EXPECT_TRUE (frame.drawAsRectangle);
    EXPECT_EQ (frame.mappingState, 1);
    EXPECT_EQ (frame.getComponentEffect(), nullptr);
}

TEST (GuiFactory, TakesAKnobsRangeFromTheParameterOfItsNameWithoutAddingNames)
{
    FactoryRig rig;
    // The parameter's range, 0 to 10, sets the maximum, but its default of 5 is not taken as the
    // value, which stays 0.
    juce::AudioParameterFloat parameter ("KNOB", "KNOB", juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f);
    rig.parameters["KNOB"] = &parameter;

    auto knob = rig.make ("KNOB");
    EXPECT_EQ (knob->ownedFader.getMaximum(), 10.0);
    EXPECT_EQ (knob->ownedFader.getValue(), 0.0);

    auto wheel = rig.make ("WHEEL");
    // WHEEL has no parameter; looking it up must not insert an entry, as operator[] would.
    EXPECT_EQ (rig.parameters.size(), 1u) << "looking a name up does not add it";
}

TEST (GuiFactory, AKnobWithoutItsFolderIsRegisteredButBare)
{
    FactoryRig rig;
    auto knob = rig.make ("NOFOLDER");

    // A knob whose folder is missing is still registered, but its fader is hidden and unparented,
    // nothing loads, and no cache entry is made.
    EXPECT_EQ (rig.factory.createdComponents.at ("NOFOLDER"), knob.get());
    EXPECT_FALSE (knob->ownedFader.isVisible());
    EXPECT_EQ (knob->ownedFader.getParentComponent(), nullptr);
    EXPECT_TRUE (startedNoLoader (*knob));
    EXPECT_TRUE (knob->images.images1x.empty());
    EXPECT_EQ (rig.factory.imageCache.count ("NOFOLDER"), 0u);
}

TEST (GuiFactory, ASecondEditorTakesThePicturesItShowsFromTheCacheAndStartsNoLoader)
{
    FactoryRig rig;
    const std::array<const char*, 3> names { "KNOB", "WHEEL", "BUTTON" };

    {
        // The scope ensures the first editor is destroyed before the cache is inspected.
        std::vector<std::unique_ptr<ResizableImageComponent>> firstEditor;

        for (const auto* name : names)
        {
            firstEditor.push_back (rig.make (name));
            EXPECT_TRUE (startedNoLoader (*firstEditor.back())) << "nothing loads before the first layout";
            place (*firstEditor.back(), designArea);
            EXPECT_TRUE (firstEditor.back()->isLoading());
        }

        ASSERT_TRUE (pumpUntil ([&] { return std::none_of (firstEditor.begin(), firstEditor.end(),
                                                           [] (auto& c) { return c->isLoading(); }); }));
    }

    EXPECT_TRUE (rig.factory.createdComponents.empty()) << "destroyed controls leave the registry";
    // After destruction the cache keeps only what was shown: 1 of KNOB's 64 listed frames, 1 for
    // WHEEL and all 4 button pictures.
    EXPECT_EQ (rig.factory.imageCache.at ("KNOB").images1x.size(), 1u) << "the frame shown";
    EXPECT_EQ (rig.factory.imageCache.at ("KNOB").frames.size(), 64u);
    EXPECT_EQ (rig.factory.imageCache.at ("WHEEL").images1x.size(), 1u);
    EXPECT_EQ (rig.factory.imageCache.at ("BUTTON").images1x.size(), 4u);

    for (const auto* name : names)
    {
        SCOPED_TRACE (name);
        auto control = rig.make (name);
        // The first place() call is served from the cache without starting a loader; after the
        // second, the picture and width are in place.
        place (*control, designArea);
        EXPECT_TRUE (startedNoLoader (*control));
        place (*control, designArea);
        EXPECT_TRUE (control->currentImage.isValid());
        EXPECT_GT (control->getWidth(), 0);
        // At design size the 2x set is never touched.
        EXPECT_TRUE (rig.factory.imageCache.at (name).images2x.empty()) << "the 2x set is never decoded at 1x";
    }
}

TEST (GuiFactory, DestroyingAControlWhileItLoadsStopsTheLoaderAtItsNextPicture)
{
    FactoryRig rig;
    // Frames of 300 x 300 keep the loader busy long enough for the knob to be destroyed mid-load.
    rig.skin.writeSequence ("Images/Knobs/KNOB", 64, 300, 300);

    {
        auto knob = rig.make ("KNOB");
        place (*knob, designArea);
        ASSERT_TRUE (pumpUntil ([&] { return ! knob->isLoading(); }));
        place (*knob, designArea);

        // A turn has the loader decode the other 63 frames.
        auto& fader = knob->ownedFader;
        fader.mouseDown (mouseEventAt (fader, fader.getLocalBounds().getCentre().toFloat()));
        ASSERT_TRUE (knob->isLoaderRunning());
    } // the loader is told to stop at its next frame and joined (a hang ends the test at its time limit)

    EXPECT_TRUE (rig.factory.createdComponents.empty());

    for (const auto& [frame, picture] : rig.factory.imageCache.at ("KNOB").images1x)
        EXPECT_EQ (picture.getWidth(), 300) << "frame " << frame << ": only whole pictures are kept";

    // A fresh namesake must still load and show a picture after the interrupted run.
    auto again = rig.make ("KNOB");
    place (*again, designArea);
    ASSERT_TRUE (pumpUntil ([&] { return ! again->isLoading(); }));
    EXPECT_TRUE (again->currentImage.isValid());
}

TEST (GuiFactory, AControlMadeWhileItsNamesakeLoadsLoadsToo)
{
    FactoryRig rig;
    auto first = rig.make ("KNOB");
    place (*first, designArea);
    auto second = rig.make ("KNOB");
    place (*second, designArea);

    // The second KNOB also loads and replaces the first in the registry.
    EXPECT_TRUE (second->isLoading());
    EXPECT_EQ (rig.factory.createdComponents.at ("KNOB"), second.get());

    ASSERT_TRUE (pumpUntil ([&] { return ! first->isLoading() && ! second->isLoading(); }));
    EXPECT_TRUE (first->currentImage.isValid());
    EXPECT_TRUE (second->currentImage.isValid());

    first.reset();
    // Destroying the older control must not remove the newer one's registration.
    EXPECT_EQ (rig.factory.createdComponents.at ("KNOB"), second.get()) << "an older namesake leaves the latest registered";
}

TEST (GuiFactory, TheKnobsTurnedLastKeepTheirSequenceWithinTheBudget)
{
    // Each knob frame is 40 x 40 at 1x: 6,400 bytes, 403,200 for the 63 frames
    // a turned knob keeps beyond the one it shows. The budget holds one such knob.
    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    juce::String entries;

    for (const auto* name : { "A", "B" })
    {
        entries << "<uiControl name=\"" << name << "\" x=\"100\" y=\"40\" maxValue=\"64\" image=\"Images/Knobs/"
                << name << "/\" style=\"imageSlider\"/>";
        skin.writeSequence (juce::String ("Images/Knobs/") + name, 64, 40, 40);
    }

    // Worked budget of 500000 bytes: with A turned, 64 * 6400 + 6400 = 416000 fits. After B is
    // turned, both full sets would need 819200, so A drops to its one shown frame and the total is
    // back at 416000.
    GuiFactory factory (parameters, parserFor ("<mainNode>" + entries + "</mainNode>"), 500000);
    std::map<juce::String, std::unique_ptr<ResizableImageComponent>> knobs;

    // Dragging up by the given pixels turns the knob, which makes it load its remaining frames;
    // the lambda waits until loading ends.
    const auto turn = [&] (const char* name, float pixels) {
        auto& knob = *knobs.at (name);
        auto& fader = knob.ownedFader;
        const auto from = fader.getLocalBounds().getCentre().toFloat();
        fader.mouseDown (mouseEventAt (fader, from));
        fader.mouseDrag (testsupport::mouseDragEvent (fader, from, from.translated (0.0f, -pixels)));
        fader.mouseUp (mouseEventAt (fader, from.translated (0.0f, -pixels)));
        ASSERT_TRUE (pumpUntil ([&] { return ! knob.isLoading(); }));
    };

    for (const auto* name : { "A", "B" })
    {
        knobs[name] = factory.getComponentForData (name, factory.parser.getData (name));
        place (*knobs[name], designArea);
        ASSERT_TRUE (pumpUntil ([&] { return ! knobs[name]->isLoading(); }));
        // A second layout follows the load, as in the other tests, so each knob shows its frame
        // before it is turned.
        place (*knobs[name], designArea);
    }

    turn ("A", 20.0f);
    EXPECT_EQ (factory.imageCache.at ("A").images1x.size(), 64u);

    turn ("B", 30.0f);
    EXPECT_EQ (factory.imageCache.at ("B").images1x.size(), 64u);
    EXPECT_EQ (knobs["A"]->images.images1x.size(), 1u) << "the knob turned before lets go of all but its frame";
    ASSERT_EQ (factory.imageCache.at ("A").images1x.size(), 1u);
    // A keeps exactly the frame it shows, and the 20-pixel turn has moved that frame off 0.
    EXPECT_EQ (factory.imageCache.at ("A").images1x.begin()->first, knobs["A"]->currentFrame);
    EXPECT_NE (knobs["A"]->currentFrame, 0);
}

TEST (GuiFactory, AKeyDecodesThePictureOfTheSetInUseFromTheFirstPngOfItsFolder)
{
    FactoryRig rig;
    // The 100 folder holds the 1x picture (20 wide) and the 200 folder the 2x picture (40 wide);
    // the first png in each is used.
    rig.skin.writePicture ("Images/Keyboard/Normal/key1/100/one.png", 20, 100, juce::Colours::white);
    rig.skin.writePicture ("Images/Keyboard/Normal/key1/200/one.png", 40, 200, juce::Colours::white);

    auto key = rig.make ("key1");
    auto& keyControl = dynamic_cast<ResizableImageMidiKeyComp&> (*key);
    EXPECT_TRUE (startedNoLoader (*key));
    EXPECT_FALSE (keyControl.picture1x.isValid() || keyControl.picture2x.isValid()) << "nothing before the first layout";

    place (*key, designArea);
    EXPECT_EQ (keyControl.picture1x.getWidth(), 20);
    EXPECT_FALSE (keyControl.picture2x.isValid());

    // A 2000 x 1000 target switches the key to the 2x picture.
    place (*key, { 0, 0, 2000, 1000 });
    EXPECT_EQ (keyControl.picture2x.getWidth(), 40);
    EXPECT_FALSE (LazyPicture::isPending (keyControl.picture2x)) << "the keyboard draws it: decoded at once";
    EXPECT_FALSE (keyControl.picture1x.isValid()) << "the 1x picture is let go of";
    EXPECT_TRUE (startedNoLoader (*key));

    // Deleting the 2x folder and erasing the cache entry forces a fresh lookup. The 2x picture
    // then stays invalid, but design size still yields the 1x one.
    rig.skin.root().getChildFile ("Images/Keyboard/Normal/key1/200").deleteRecursively();
    rig.factory.imageCache.erase ("key1");
    auto halfKey = rig.make ("key1");
    place (*halfKey, { 0, 0, 2000, 1000 });
    EXPECT_FALSE (dynamic_cast<ResizableImageMidiKeyComp&> (*halfKey).picture2x.isValid());
    place (*halfKey, designArea);
    EXPECT_TRUE (dynamic_cast<ResizableImageMidiKeyComp&> (*halfKey).picture1x.isValid());
}
