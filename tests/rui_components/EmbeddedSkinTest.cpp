#include "SkinFixture.h"
#include "support/StagedResources.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
using Editor = std::vector<std::unique_ptr<ResizableImageComponent>>;

/** What the main component does: one control per layout entry, in key order. */
Editor buildEditor (GuiFactory& factory)
{
    Editor controls;

    for (const auto& [name, data] : factory.parser.dataMap)
        if (auto control = factory.getComponentForData (name, data))
            controls.push_back (std::move (control));

    return controls;
}

bool anyLoading (const Editor& controls)
{
    return std::any_of (controls.begin(), controls.end(), [] (auto& c) { return c->isLoading(); });
}
}

TEST (EmbeddedSkin, EveryControlOfTheLayoutFindsItsPicturesAndASecondEditorStartsWithAllOfThem)
{
    testsupport::StagedResources resources { juce::File (VELMORA_TEST_RESOURCES_DIR) };

    if (! resources.available)
        GTEST_SKIP() << "no staged resources at " << resources.staged.getFullPathName();

    GuiXmlParser parser;
    parser.Populate();
    GuiFactory::ParameterMap parameters;
    GuiFactory factory (parameters, parser);

    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto first = buildEditor (factory);
        EXPECT_EQ (first.size(), 148u);
        ASSERT_TRUE (pumpUntil ([&] { return ! anyLoading (first); }, 120000));
        std::cout << "[          ] first editor's pictures loaded in "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    }

    const auto second = buildEditor (factory);

    for (const auto& control : second)
    {
        SCOPED_TRACE (control->controlName);
        EXPECT_FALSE (control->isThreadRunning() || control->isTimerRunning());

        switch (control->style)
        {
            case GuiXmlParser::imageSlider:
                EXPECT_EQ (control->images.images1x.size(), 64u);
                EXPECT_EQ (control->images.images2x.size(), 64u);
                break;

            case GuiXmlParser::imageFader:
                EXPECT_EQ (control->images.images1x.size(), 63u);
                break;

            case GuiXmlParser::imageButton:
                ASSERT_EQ (control->images.images1x.size(), 4u);
                for (const auto& [frame, picture] : control->images.images2x)
                    EXPECT_TRUE (picture.isValid()) << "2x frame " << frame;
                break;

            case GuiXmlParser::imageMidiKeyComponent:
            {
                const auto& key = dynamic_cast<const ResizableImageMidiKeyComp&> (*control);
                EXPECT_TRUE (key.picture1x.isValid());
                EXPECT_EQ (key.picture2x.getWidth(), key.picture1x.getWidth() * 2);
                break;
            }

            case GuiXmlParser::imageBgComponent:
            {
                const auto& holder = dynamic_cast<const ResizableImageBackgroundComp&> (*control);
                EXPECT_TRUE (holder.picture1x.isValid());
                EXPECT_TRUE (holder.picture2x.isValid());
                break;
            }

            default:
                ADD_FAILURE() << "unexpected style " << control->style;
        }
    }
}
