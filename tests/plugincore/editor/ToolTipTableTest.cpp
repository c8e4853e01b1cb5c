/*
 * Tests how tooltips are built. ToolTipXmlParser splits lists and reads entries with their
 * defaults. The embedded table must cover the skinned layout's controls. TooltipValueText turns a
 * normalised value into text in the engine's units. The Tooltips fixture loads the embedded table,
 * copies it into a ToolTipSharedData bound to a real processor, and builds its per-parameter
 * records. It then converts engine values back to normalised ones by undoing each record's curve,
 * so the value cases can be written in engine units.
 */
#include "plugincore/editor/ToolTipSharedData.h"
#include "plugincore/editor/ToolTipXmlParser.h"
#include "plugincore/editor/TooltipValueText.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "plugincore/processor/product/PluginFactory.h"
#include "rui_components/GuiXmlParser.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray split (juce::String text)
{
    juce::String separator (",");
    return ToolTipXmlParser::getStringArray (text, separator);
}

ToolTipComponentData entryFrom (const juce::String& element)
{
    // The parsed element lives only for this statement; the entry is returned by value.
    return ToolTipXmlParser::readEntry (*juce::parseXML (element));
}

/** The real processor's value records and the embedded table. */
struct Tooltips : ::testing::Test
{
    Tooltips()
    {
        parser.Populate();
        shared.toolTipTable = parser.dataMap;
        // Records are built only after the table has been copied in.
        shared.buildParameterToolTips();
    }

    const KRPluginCore::ParameterToolTipData& record (const juce::String& id) { return *shared.parameterToolTips.at (id); }

    /** The normalised value at which parameter `id` has engine value `value`. */
    float normalisedFor (const juce::String& id, float value)
    {
        const auto& p = record (id).engineParameter;
        // linear is the value's place in the range. Curve 2 takes the cube root and curve 1 the
        // square root, undoing the engine's cube or square. For example, min + range / 8 gives
        // linear 1/8 and a normalised value of 0.5.
        const auto linear = (value - p.minValue) / p.range;
        return p.curve == 2 ? std::cbrt (linear) : (p.curve == 1 ? std::sqrt (linear) : linear);
    }

    juce::String textAt (const juce::String& id, float engineValue)
    {
        const auto entry = shared.toolTipTable.find (id);
        // A parameter the table does not name gets a default entry, which is why Unison Voices
        // prints a bare number.
        return TooltipValueText::textFor (record (id), entry != shared.toolTipTable.end() ? entry->second : ToolTipComponentData(),
                                          normalisedFor (id, engineValue));
    }

    // Declared before shared, which is constructed from it, because members are built in
    // declaration order.
    std::unique_ptr<AnalogPluginProcessor> processor = createAnalogPluginProcessor();
    ToolTipXmlParser parser;
    ToolTipSharedData shared { *processor };
};
} // namespace

TEST (ToolTipLists, SplitAtEverySeparatorKeepingInnerEmptyPiecesButNoTrailingOne)
{
    // A trailing separator adds no piece, while a leading or doubled one adds an empty piece. A
    // lone comma therefore gives one empty piece.
    EXPECT_EQ (split ("a,b"), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (split ("a,b,"), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (split (",a"), juce::StringArray ({ "", "a" }));
    EXPECT_EQ (split ("a,,b"), juce::StringArray ({ "a", "", "b" }));
    EXPECT_EQ (split (","), juce::StringArray ({ "" }));
    EXPECT_EQ (split (""), juce::StringArray());
    EXPECT_EQ (split ("Sin, Saw"), juce::StringArray ({ "Sin", " Saw" })) << "pieces are not trimmed";
}

TEST (ToolTipEntries, AbsentEmptyAndNonNumericAttributesReadAsTheirDefaults)
{
    const auto bare = entryFrom ("<toolTipControl name=\"X\"/>");
    EXPECT_EQ (bare.formatDecimal, -1);
    EXPECT_FALSE (bare.hasSuffix || bare.hasPrefix || bare.hasMultiplier || bare.hasDescription);
    EXPECT_TRUE (bare.engineValues.isEmpty());

    // format_decimal takes the leading number after spaces, so "  -2x" reads as -2 and "abc" as 0.
    // A multiplier that does not parse counts as no multiplier.
    const auto odd = entryFrom ("<e name=\"Y\" format_decimal=\"  -2x\" multiplier=\"ten\" suffix=\" Hz\" prefix=\"~\"/>");
    EXPECT_EQ (odd.formatDecimal, -2);
    EXPECT_FALSE (odd.hasMultiplier) << "a multiplier that is no number is none";
    EXPECT_TRUE (odd.hasSuffix && odd.hasPrefix);
    EXPECT_EQ (entryFrom ("<e format_decimal=\"abc\"/>").formatDecimal, 0);
    EXPECT_FLOAT_EQ (entryFrom ("<e multiplier=\"2.5e1\"/>").multiplier, 25.0f);

    ToolTipXmlParser table;
    // Both elements have the name Z. The second replaces the first whole, so its missing
    // description leaves hasDescription false.
    table.parseDocument ("<mainNode><a name=\"Z\" description=\"first\"/><b name=\"Z\" format_decimal=\"3\"/></mainNode>");
    ASSERT_EQ (table.dataMap.size(), 1u);
    EXPECT_EQ (table.dataMap["Z"].formatDecimal, 3) << "a later entry of one name replaces every field";
    EXPECT_FALSE (table.dataMap["Z"].hasDescription);

    ToolTipXmlParser broken;
    // Malformed XML leaves the map empty instead of failing.
    broken.parseDocument ("<mainNode><unclosed");
    EXPECT_TRUE (broken.dataMap.empty());
}

TEST_F (Tooltips, TheEmbeddedTableDescribesEveryKnobFaderAndSwitchButTheSectionSelectorsAndUnison)
{
    EXPECT_EQ (parser.dataMap.size(), 163u);

    for (const auto& [name, entry] : parser.dataMap)
        EXPECT_TRUE (entry.hasDescription) << name << ": no tooltip may be empty";

    // Vibrato Enabled appears twice in the table, and these checks read the fields of the later
    // entry.
    EXPECT_EQ (parser.dataMap["Vibrato Enabled"].description, "Sets Vibrato Enabled or Disabled") << "the later entry";
    EXPECT_FLOAT_EQ (parser.dataMap["Vibrato Enabled"].multiplier, 10.0f);

    GuiXmlParser layout;
    layout.Populate();

    for (const auto& [name, data] : layout.dataMap)
    {
        const auto described = parser.dataMap.count (data.param) > 0;
        // Only slider and button controls should be described, apart from the section selector and
        // Unison Enabled. Every other style must have no entry.
        const auto shouldBe = (data.style == GuiXmlParser::imageSlider || data.style == GuiXmlParser::imageButton)
                           && data.param != "1group_Selection" && data.param != "Unison Enabled";
        EXPECT_EQ (described, shouldBe) << name;
    }
}

TEST_F (Tooltips, ValueTextsComeInTheEnginesUnitsWithTheTablesDecimalsWordsAndSuffixes)
{
    struct Case
    {
        const char* id;
        float engineValue;
        const char* text;
    };

    const Case cases[] {
        { "Master Volume", -6.27f, "-6.3 db" }, // one decimal, multiplier 1
        { "Vibrato Amount", 12.5f, "12.50 %" }, // no decimals given: two
        { "LFO1 Sync", 0.0f, "Frequency" },
        { "LFO1 Sync", 1.0f, "Beat" },
        { "Osc1 Waveform", 2.0f, " Saw" },        // the list keeps its spaces
        { "LFO1 Rate Sync", 13.0f, "1/4d" },      // 24 values, 24 words
        { "Filter1 Mode", 3.0f, "BP6 db/oct" },   // the suffix follows a word too
        { "Noise Color", 2767.5f, "2767.50 Hz" }, // cube curve: min + range / 8 at 0.5
        { "Unison Detune", 0.25f, "25.00" },      // square curve, multiplier 100
        { "Osc1 Semi", -7.0f, "-7.0 st" },
        { "Unison Voices", 4.0f, "4" },      // named nowhere in the table
        { "Keyboard Octave", 2.0f, "20.0" }, // the table's multiplier of 10
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (textAt (c.id, c.engineValue), juce::String (c.text));
    }
}

TEST_F (Tooltips, AValueTipIsShownForEveryKnobButForNoSwitchExceptFilter2Follow)
{
    // Records follow the engine's parameters, not the table's names. Their count differs from the
    // table's and includes parameters the table never names.
    EXPECT_EQ (shared.parameterToolTips.size(), 165u);
    EXPECT_EQ (shared.parameterToolTips.count ("PitchBend"), 0u) << "the wheels are no engine parameters";

    for (const auto& [id, r] : shared.parameterToolTips)
        EXPECT_EQ (r->showValue, ! r->parameterData.buttonControlled || id == "Filter2 Follow") << id;
}

TEST (ToolTipValues, StepsCurvesAndFlippedParametersFollowTheEnginesMapping)
{
    KRPluginCore::ParameterToolTipData record;
    auto& p = record.engineParameter;
    p.minValue = 1.0f;
    p.maxValue = 3.0f;
    p.range = 2.0f;
    p.step = 0.5f;
    p.inverseStep = 2.0f;

    ToolTipComponentData entry;
    entry.formatDecimal = 1;

    // 1.74 and 1.75 before the step: a fraction of exactly one half goes up.
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.37f), "1.5");
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.375f), "2.0");

    // Clears the record so the step from above no longer applies.
    p = {};
    p.minValue = 0.0f;
    p.range = 10.0f;
    p.curve = 2;
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.75f), "4.2") << "10 x 0.75 ^ 3, through the cube";

    p.curve = 0;
    record.parameterData.inverted = true;
    record.parameterData.maxValue = 10.0f;
    // 0.3 on the 0..10 range is 3.0, and flipping it as 10 - 3.0 gives 7.0.
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.3f), "7.0") << "flipped against the record's maximum";

    entry.suffix = " semitones";
    entry.hasSuffix = true;
    entry.prefix = "~";
    entry.hasPrefix = true;
    // The prefix and the number are kept whole; only the suffix " semitones" is cut to " semiton".
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.3f), "~7.0 semiton") << "a suffix gives at most 8 characters";

    entry.engineValues = { "7.0" };
    EXPECT_EQ (TooltipValueText::textFor (record, entry, 0.3f), "~7.0 semiton") << "a word missing from the list falls back to the number";
}
