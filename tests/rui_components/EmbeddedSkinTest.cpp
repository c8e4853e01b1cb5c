/*
 * Builds the real staged skin's layout twice, as two editors would, through one parser and
 * factory. The first editor is laid out and waited on until every control has loaded, then
 * destroyed. The second editor must then start with no loader or timer running, holding only 2x
 * pictures, because its target area is 1.2 times the background's design size. Without staged
 * resources the test is skipped.
 */
#include "SkinFixture.h"
#include "support/StagedResources.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"
#include "rui_components/SkinPictures.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
using Editor = std::vector<std::unique_ptr<ResizableImageComponent>>;

/** What the main component does: one control per layout entry, in key order. */
Editor buildEditor (GuiFactory& factory)
{
    Editor controls;

    // Entries are visited in the data map's key order, and entries for which the factory returns
    // null are dropped.
    for (const auto& [name, data] : factory.parser.dataMap)
        if (auto control = factory.getComponentForData (name, data))
            controls.push_back (std::move (control));

    return controls;
}

bool anyLoading (const Editor& controls)
{
    return std::any_of (controls.begin(), controls.end(), [] (auto& c) { return c->isLoading(); });
}

/** One layout pass of every control, as the panel runs it. */
void layOut (const Editor& controls, juce::Rectangle<float> design, juce::Rectangle<float> target)
{
    for (const auto& control : controls)
    {
        // Both areas must be set before resized(), which computes the scale and scaledPosition
        // read just below.
        control->sourceArea = design;
        control->targetArea = target;
        control->resized();
        // A 2x picture is halved back to 1x units, e.g. an 80-pixel-wide 2x frame at scale 1.2
        // gives 1.2 * 80 / 2 = 48.
        const auto d = control->uses2x ? 2.0f : 1.0f;
        control->setFloatBounds (control->scaledPosition.x, control->scaledPosition.y,
                                 control->scale.x * (float) control->currentImage.getWidth() / d,
                                 control->scale.y * (float) control->currentImage.getHeight() / d);
    }
}
}

TEST (EmbeddedSkin, EveryControlOfTheLayoutFindsItsPicturesOfTheSetInUseAndASecondEditorStartsWithThem)
{
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };

    if (! resources.available)
        GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();

    GuiXmlParser parser;
    parser.Populate();
    GuiFactory::ParameterMap parameters;
    GuiFactory factory (parameters, parser);

    // The design area is the background picture's size, so every control is scaled relative to it.
    const auto design = SkinPictures::decodeFile (SkinPictures::resolve ("Images/Background/background.png")).getBounds().toFloat();
    ASSERT_FALSE (design.isEmpty());
    // Growing the design area by 1.2 is what puts the controls on their 2x set.
    const auto wide = design.withSize (design.getWidth() * 1.2f, design.getHeight() * 1.2f);

    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto first = buildEditor (factory);
        EXPECT_EQ (first.size(), 148u);
        layOut (first, design, wide);
        // The block scope destroys the first editor once loading ends, leaving only the factory
        // cache for the second; the wait is capped at 120000 ms.
        ASSERT_TRUE (pumpUntil ([&] { return ! anyLoading (first); }, 120000));
        std::cout << "[          ] first editor's pictures loaded in "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    }

    const auto second = buildEditor (factory);
    layOut (second, design, wide);

    for (const auto& control : second)
    {
        SCOPED_TRACE (control->controlName);
        EXPECT_FALSE (control->isLoaderRunning() || control->isTimerRunning());
        EXPECT_TRUE (control->images.images1x.empty()) << "nothing of the 1x set";

        switch (control->style)
        {
            case GuiXmlParser::imageSlider:
                // A slider lists 64 frame files but holds one decoded 2x picture, the frame it
                // shows.
                EXPECT_EQ (control->images.frames.size(), 64u);
                EXPECT_EQ (control->images.images2x.size(), 1u);
                EXPECT_TRUE (control->currentImage.isValid());
                break;

            case GuiXmlParser::imageFader:
                EXPECT_EQ (control->images.frames.size(), 63u);
                EXPECT_TRUE (control->currentImage.isValid());
                break;

            case GuiXmlParser::imageButton:
                // Each button must have exactly four valid 2x pictures.
                ASSERT_EQ (control->images.images2x.size(), 4u);
                for (const auto& [frame, picture] : control->images.images2x)
                    EXPECT_TRUE (picture.isValid()) << "2x frame " << frame;
                break;

            case GuiXmlParser::imageMidiKeyComponent:
            case GuiXmlParser::imageBgComponent:
            {
                // Keys and backgrounds both keep their pictures in the background holder's two
                // fields.
                const auto& holder = dynamic_cast<const ResizableImageBackgroundComp&> (*control);
                EXPECT_TRUE (holder.picture2x.isValid());
                EXPECT_FALSE (holder.picture1x.isValid());
                break;
            }

            default:
                ADD_FAILURE() << "unexpected style " << control->style;
        }
    }

    // No cache entry may hold 1x pictures after a 2x run.
    for (const auto& [name, cached] : factory.imageCache)
        EXPECT_TRUE (cached.images1x.empty()) << name;
}
