/*
 * Checks how GuiXmlParser turns layout XML into named ComponentData records. Each test builds a
 * document with documentWith, passes it to parserFor from the skin fixture, and inspects dataMap
 * or getData. entryFor narrows this to one control named a, so each attribute rule can be tested
 * alone. The tests cover defaults, each attribute's parsing, replacement on duplicate names,
 * comment skipping, empty or non-XML input, and the counts in the layout that Populate loads.
 */
#include "SkinFixture.h"

#include "rui_components/GuiXmlParser.h"

#include <gtest/gtest.h>

using ruitest::parserFor;

namespace
{
// Wraps entries in the XML declaration and the mainNode root, so each test supplies only its
// control tags; the CRLF line ends are kept in the text the parser receives.
juce::String documentWith (const juce::String& entries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<mainNode>\r\n" + entries + "</mainNode>\r\n";
}

// Parses a document holding one uiControl named a with the given attributes and returns its
// record; the name is fixed, so the lookup always uses a.
ComponentData entryFor (const juce::String& attributes)
{
    auto parser = parserFor (documentWith ("<uiControl name=\"a\" " + attributes + "/>"));
    return parser.getData ("a");
}
}

TEST (GuiXmlParser, AnEntryWithOnlyANameAndAnEmptyParamTakesEveryDefault)
{
    // param is present but empty, and the parser is expected to fall back to the entry's name for
    // it.
    const auto data = entryFor ("param=\"\"");

    EXPECT_EQ (data.name, "a");
    EXPECT_EQ (data.param, "a");
    // A parsed entry gets style 1 by default, unlike the record default of 0 that the next test
    // shows.
    EXPECT_EQ (data.style, 1);
    EXPECT_EQ (data.radioGrpId, -1);
    EXPECT_EQ (data.mouseDragType, 1);
    EXPECT_TRUE (data.allowMouseClicks);
    EXPECT_EQ (data.x, 0.0f);
    EXPECT_EQ (data.y, 0.0f);
    EXPECT_EQ (data.minValue, 0.0f);
    EXPECT_EQ (data.maxValue, 0.0f) << "a parsed entry without maxValue has 0, not the record default";
    EXPECT_TRUE (data.image.isEmpty());
}

TEST (GuiXmlParser, LookingUpAnUnknownNameGivesTheDefaultRecordAndInsertsNothing)
{
    const auto parser = parserFor (documentWith ("<uiControl name=\"a\"/>"));
    // No entry has this name, so getData returns a default-built record; the parser is const, and
    // the size check below shows the lookup adds nothing to dataMap.
    const auto data = parser.getData ("Osc1 Level_Overlay");

    // 99 is the record's own default for maxValue, distinct from the 0 a parsed entry gets.
    EXPECT_EQ (data.maxValue, 99.0f);
    EXPECT_EQ (data.style, 0);
    EXPECT_EQ (data.radioGrpId, -1);
    EXPECT_EQ (data.mouseDragType, 1);
    EXPECT_TRUE (data.allowMouseClicks);
    EXPECT_TRUE (data.name.isEmpty());
    EXPECT_EQ (parser.dataMap.size(), 1u);
    EXPECT_EQ (parser.getData ("A").style, 0) << "names match case-sensitively";
}

TEST (GuiXmlParser, ReadsEachAttributeByItsOwnRule)
{
    // Pairs an attribute string with a predicate on the resulting record, so one loop can check
    // rules for different fields.
    struct Case
    {
        const char* attributes;
        std::function<bool (const ComponentData&)> holds;
    };

    // The cases show an upper-case style value still recognised and unknown style or drag names
    // falling back to 1. radioGrpId reads a leading integer after spaces and gives 0 when there is
    // none. allowMouseClicks is true for yes or True and false for 0, false or empty. A float that
    // fails to parse becomes 0. Attribute names match case-sensitively, so Style is ignored.
    const Case cases[] = {
        { "style=\"IMAGEBUTTON\"", [] (auto& d) { return d.style == 3; } },
        { "style=\"imageMidiKeyComponent\"", [] (auto& d) { return d.style == 8; } },
        { "style=\"knob\"", [] (auto& d) { return d.style == 1; } },
        { "radioGrpId=\" 12ab\"", [] (auto& d) { return d.radioGrpId == 12; } },
        { "radioGrpId=\"-7\"", [] (auto& d) { return d.radioGrpId == -7; } },
        { "radioGrpId=\"abc\"", [] (auto& d) { return d.radioGrpId == 0; } },
        { "mouseDragType=\"rotary\"", [] (auto& d) { return d.mouseDragType == 4; } },
        { "mouseDragType=\"HorizontalVerticalDrag\"", [] (auto& d) { return d.mouseDragType == 3; } },
        { "mouseDragType=\"sideways\"", [] (auto& d) { return d.mouseDragType == 1; } },
        { "allowMouseClicks=\"  yes\"", [] (auto& d) { return d.allowMouseClicks; } },
        { "allowMouseClicks=\"True\"", [] (auto& d) { return d.allowMouseClicks; } },
        { "allowMouseClicks=\"false\"", [] (auto& d) { return ! d.allowMouseClicks; } },
        { "allowMouseClicks=\"0\"", [] (auto& d) { return ! d.allowMouseClicks; } },
        { "allowMouseClicks=\"\"", [] (auto& d) { return ! d.allowMouseClicks; } },
        { "x=\"1303.5\" y=\"abc\"", [] (auto& d) { return d.x == 1303.5f && d.y == 0.0f; } },
        { "maxValue=\"64\"", [] (auto& d) { return d.maxValue == 64.0f; } },
        { "param=\"Osc1 Level\"", [] (auto& d) { return d.param == "Osc1 Level"; } },
        { "image=\"Images/Knobs/A/\" image2xPath=\"b.png\" onImage=\"c\" onDownImage=\"d\" offImage=\"e\" offDownImage=\"f\"",
          [] (auto& d) { return d.image == "Images/Knobs/A/" && d.image2xPath == "b.png" && d.onImage == "c"
                             && d.onDownImage == "d" && d.offImage == "e" && d.offDownImage == "f"; } },
        { "Style=\"imageButton\"", [] (auto& d) { return d.style == 1; } },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the case's attribute text, since the predicate itself reports
        // only true or false.
        SCOPED_TRACE (c.attributes);
        EXPECT_TRUE (c.holds (entryFor (c.attributes)));
    }
}

TEST (GuiXmlParser, ALaterEntryOfTheSameNameReplacesTheEarlierOne)
{
    // Two entries share a name, and the second gives no image and no style.
    const auto parser = parserFor (documentWith (
        "<uiControl name=\"keyboardBackPanel\" x=\"126\" y=\"475\" image=\"first.png\" style=\"imageBgComponent\"/>\r\n"
        "<uiControl name=\"keyboardBackPanel\" x=\"126\" y=\"476\"/>\r\n"));

    ASSERT_EQ (parser.dataMap.size(), 1u);
    const auto data = parser.getData ("keyboardBackPanel");
    EXPECT_EQ (data.y, 476.0f);
    EXPECT_TRUE (data.image.isEmpty()) << "every field is replaced, not merged";
    // style is back to the parsed default of 1, not the first entry's imageBgComponent value.
    EXPECT_EQ (data.style, 1);
}

TEST (GuiXmlParser, CommentsAreSkippedAndAnyTagIsAnEntry)
{
    // The commented-out entry must not reach the map, and the tag name is not checked, so
    // somethingElse counts as an entry.
    const auto parser = parserFor (documentWith (
        "<!-- <uiControl name=\"NOISE\"/> -->\r\n"
        "<uiControl name=\"a\"/>\r\n"
        "<somethingElse name=\"b\" style=\"imageFader\"/>\r\n"));

    EXPECT_EQ (parser.dataMap.size(), 2u);
    EXPECT_EQ (parser.dataMap.count ("NOISE"), 0u);
    EXPECT_EQ (parser.getData ("b").style, 2);
}

TEST (GuiXmlParser, ATextWithoutARootElementLeavesTheMapEmpty)
{
    // Empty text and non-XML text both give no entries rather than an error.
    EXPECT_TRUE (parserFor ("").dataMap.empty());
    EXPECT_TRUE (parserFor ("not xml at all").dataMap.empty());
}

TEST (GuiXmlParser, TheEmbeddedLayoutHoldsEveryControlOfThePanel)
{
    GuiXmlParser parser;
    // Populate is called with no text, so these counts describe the layout the parser carries
    // itself.
    parser.Populate();

    // 148 is the sum of the per-style counts below (61 + 49 + 33 + 3 + 2), so every entry has one
    // of those five styles.
    ASSERT_EQ (parser.dataMap.size(), 148u);

    // Counts entries per style number; operator[] starts each unseen style at 0.
    std::map<int, int> perStyle;
    for (const auto& [name, data] : parser.dataMap)
        ++perStyle[data.style];

    EXPECT_EQ (perStyle[GuiXmlParser::imageMidiKeyComponent], 61);
    EXPECT_EQ (perStyle[GuiXmlParser::imageButton], 49);
    EXPECT_EQ (perStyle[GuiXmlParser::imageSlider], 33);
    EXPECT_EQ (perStyle[GuiXmlParser::imageBgComponent], 3);
    EXPECT_EQ (perStyle[GuiXmlParser::imageFader], 2);

    EXPECT_EQ (parser.getData ("keyboardBackPanel").y, 476.0f);
    EXPECT_EQ (parser.getData ("KNOBS_MASTER-VOLUME").param, "Master Volume");
    EXPECT_EQ (parser.getData ("KNOBS_MASTER-VOLUME").maxValue, 64.0f);
    // Fractional positions keep their fraction when parsed as floats.
    EXPECT_EQ (parser.getData ("key58").x, 1303.5f);
    EXPECT_EQ (parser.getData ("key58").param, "key58");
    EXPECT_EQ (parser.getData ("1group_Selection_Osc1").radioGrpId, 1010);
    EXPECT_EQ (parser.dataMap.count ("NOISE"), 0u);
}
