/*
 * Tests of HostParameterLayout: how values turn into text and back, how engine ranges are made
 * usable, and how engine and base parameters are laid out into an AudioProcessorValueTreeState
 * with their IDs, names, defaults and steps.
 */
#include <gtest/gtest.h>

#include "plugincore/processor/HostParameterLayout.h"
#include "plugincore/processor/MappingFixture.h"

namespace Layout = KRUtilities::HostParameterLayout;

TEST (HostParameterText, ShowsTwoDecimalsAndReadsTheLeadingNumber)
{
    // Always two decimals with no digit grouping, even for ten million.
    EXPECT_EQ (Layout::valueToText (0.5f), "0.50");
    EXPECT_EQ (Layout::valueToText (127.0f), "127.00");
    EXPECT_EQ (Layout::valueToText (1.0e7f), "10000000.00");
    EXPECT_FLOAT_EQ (Layout::textToValue ("12.5 dB"), 12.5f);
    // Text with no leading number reads as 0.
    EXPECT_FLOAT_EQ (Layout::textToValue ("dB"), 0.0f);
}

TEST (HostParameterRange, ReversedAndEmptyEngineRangesBecomeUsableRanges)
{
    // A range given high to low is swapped into 1 to 5.
    const auto reversed = Layout::engineRange (5.0f, 1.0f, 0.0f);
    EXPECT_EQ (std::make_pair (reversed.start, reversed.end), std::make_pair (1.0f, 5.0f));

    const auto empty = Layout::engineRange (3.0f, 3.0f, 1.0f);
    // An empty range, 3 to 3, becomes 0 to 1 with an interval of 0.1 in place of the given 1.
    EXPECT_EQ (std::make_tuple (empty.start, empty.end, empty.interval), std::make_tuple (0.0f, 1.0f, 0.1f));

    const auto stepped = Layout::engineRange (0.0f, 6.0f, 1.0f);
    EXPECT_EQ (stepped.interval, 1.0f);
}

TEST (HostParameterLayout, EngineParametersThenBaseParametersWithTheirDefaults)
{
    StubProcessor processor;
    KRUtilities::ParametersById byId;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const auto list = makeParameterList();

    // The engine list has "Hidden" on the hide list, a second "Amp1 Attack" whose name is already
    // taken, and a reversed octave range of 3 to -3, so only two engine parameters survive.
    Layout::addEngineParameters (layout,
                                 {
                                     { "Amp1 Attack", 0, 100, 10, 0 },
                                     { "Hidden", 0, 1, 0, 0 },
                                     { "Amp1 Attack", 0, 5, 1, 0 },
                                     { "Osc1 Octave", 3, -3, 0, 1 },
                                 },
                                 { "Hidden" }, byId);
    Layout::addBaseParameters (layout, list, byId);
    juce::AudioProcessorValueTreeState state { processor, nullptr, "enginewrapperstate", std::move (layout) };

    juce::StringArray order;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        order.add (ranged->getParameterID());
        // Both the name and the label are the parameter ID itself.
        EXPECT_EQ (ranged->getName (100), ranged->getParameterID());
        EXPECT_EQ (ranged->getLabel(), ranged->getParameterID());
        EXPECT_EQ (byId.at (ranged->getParameterID()), ranged);
    }

    // The engine parameters come first in their given order, then the six base parameters, eight
    // in all, matching the size of byId.
    EXPECT_EQ (order, juce::StringArray ({ "Amp1 Attack", "Osc1 Octave", "Mod-Wheel", "PitchBend", "Macro 1", "Macro 2",
                                           "Macro 3", "Macro 4" }));
    EXPECT_EQ (byId.size(), 8u);
    EXPECT_EQ (byId["Amp1 Attack"]->getNormalisableRange().end, 100.0f) << "the first of two equal names wins";
    EXPECT_EQ (byId["Osc1 Octave"]->getNormalisableRange().start, -3.0f);

    EXPECT_EQ (state.getRawParameterValue ("Amp1 Attack")->load(), 10.0f);
    EXPECT_EQ (state.getRawParameterValue ("Mod-Wheel")->load(), 0.0f);
    EXPECT_EQ (state.getRawParameterValue ("PitchBend")->load(), 512.0f);
    EXPECT_EQ (state.getRawParameterValue ("Macro 3")->load(), 32.0f);

    auto* macro = byId["Macro 1"];
    macro->setValueNotifyingHost (macro->convertTo0to1 (33.1f));
    // Setting 33.1 reads back as 34, the nearest allowed step.
    EXPECT_EQ (macro->convertFrom0to1 (macro->getValue()), 34.0f) << "macros move in steps of 2";
    EXPECT_EQ (macro->getText (macro->convertTo0to1 (12.0f), 100), "12.00");
}
