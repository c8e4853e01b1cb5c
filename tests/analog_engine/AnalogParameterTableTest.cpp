/*
 * Tests the static parameter rows and the per-instance value store of AnalogParameterTable: row
 * ranges, defaults, steps and curves, the mapping between normalised positions and values,
 * clamping and NaN handling, and the pending-change flags that a render thread collects with
 * takeChanges. Normalised writes follow the row's curve, which the cases show is linear for curve
 * 0, square for curve 1 and cube for curve 2, and then round to the step, with half steps going
 * up. Each test builds a fresh table, so its values start at the row defaults. The last test runs
 * writers and a flag taker on two threads to check that no change is lost.
 */
#include <gtest/gtest.h>

#include "analog_engine/AnalogParameterTable.h"
#include "analog_engine/velmoraparameters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace
{
using Table = AnalogParameterTable;

juce::String nameOf (int index)
{
    // getRow is static, so a name can be read without building a table; the identifier is
    // dereferenced to compare it as a string.
    return *Table::getRow (index).identifier;
}

/** Takes the pending flags as the render does after a block. */
Table::ChangeFlags take (Table& table)
{
    // The flags start at zero so that only entries set by takeChanges count as raised.
    Table::ChangeFlags flags {};
    table.takeChanges (flags);
    return flags;
}
} // namespace

TEST (AnalogParameterTable, HoldsOneRowPerParameterWithDistinctIdentifiersInIndexOrder)
{
    std::set<juce::String> identifiers;

    // Each row must report its own index, so indices and row order agree.
    for (int i = 0; i < AnalogParam::count; ++i)
    {
        const auto& row = Table::getRow (i);
        EXPECT_EQ (row.index, i);
        EXPECT_LT (row.minValue, row.maxValue) << nameOf (i);
        EXPECT_GE (row.defaultValue, row.minValue) << nameOf (i);
        EXPECT_LE (row.defaultValue, row.maxValue) << nameOf (i);
        // Only curves 0, 1 and 2 are accepted, matching the linear, square and cube mappings
        // exercised below.
        EXPECT_TRUE (row.curve >= 0 && row.curve <= 2) << nameOf (i);
        identifiers.insert (*row.identifier);
    }

    // The identifier set must be as large as the count, so a duplicated name would shrink it below
    // 165.
    EXPECT_EQ (AnalogParam::count, 165);
    EXPECT_EQ (identifiers.size(), 165u);
    EXPECT_EQ (nameOf (0), "Master Volume");
    EXPECT_EQ (nameOf (AnalogParam::unisonEnabled), "Unison Enabled");
    EXPECT_EQ (nameOf (164), "1group_Selection");
}

TEST (AnalogParameterTable, RowsCarryTheirBindingRangeDefaultStepAndCurve)
{
    struct Expected
    {
        int index;
        const char* name;
        float min, max, def, step;
        int curve;
    };

    // clang-format off
    const Expected cases[] {
        { 0,   "Master Volume",       -80.0f, 6.0f,     0.0f,    0.0f, 0 },
        { 1,   "Voices",              1.0f,   32.0f,    32.0f,   1.0f, 0 },
        { 11,  "Vibrato Rate",        0.3f,   10.0f,    5.1f,    0.0f, 0 },
        { 17,  "Unison Voices",       2.0f,   4.0f,     2.0f,    2.0f, 0 },
        { 18,  "Unison Detune",       0.0f,   1.0f,     0.0f,    0.0f, 1 },
        { 58,  "Noise Color",         20.0f,  22000.0f, 682.0f,  0.0f, 2 },
        { 63,  "Filter1 Frequency",   30.0f,  22000.0f, 22000.0f, 0.0f, 2 },
        { 79,  "Filter1 Freq Mod Env", -16.0f, 16.0f,   4.0f,    0.0f, 0 },
        { 108, "Amp1 Level",          -41.0f, 6.0f,     -18.0f,  0.0f, 0 },
        { 134, "Amp2 Sustain Time",   0.0f,   1000.0f,  1000.0f, 0.0f, 2 },
        { 146, "LFO1 Rate Free",      0.1f,   17.0f,    0.9f,    0.0f, 2 },
        { 157, "LFO2 Rate Sync",      1.0f,   24.0f,    14.0f,   1.0f, 0 },
        { 164, "1group_Selection",    1.0f,   11.0f,    1.0f,    1.0f, 0 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& row = Table::getRow (c.index);
        EXPECT_EQ (*row.identifier, c.name);
        EXPECT_EQ (row.minValue, c.min);
        EXPECT_EQ (row.maxValue, c.max);
        EXPECT_EQ (row.defaultValue, c.def);
        EXPECT_EQ (row.step, c.step);
        EXPECT_EQ (row.curve, c.curve);
    }
}

// On the linear Master Volume row, the default of 0 in the range -80 to 6 gives the position 80 /
// 86 = 0.9302325, which the next test checks exactly.
TEST (AnalogParameterTable, NormalisedZeroGivesMinimumOneGivesMaximumAndTheDefaultRoundTrips)
{
    Table table;

    for (int i = 0; i < AnalogParam::count; ++i)
    {
        SCOPED_TRACE (nameOf (i).toStdString());
        const auto& row = Table::getRow (i);

        const float defaultNormalised = table.getNormalisedValue (i);
        EXPECT_EQ (table.getValue (i), row.defaultValue);
        EXPECT_GE (defaultNormalised, 0.0f);
        EXPECT_LE (defaultNormalised, 1.0f);

        table.setNormalisedValue (i, 0.0f);
        EXPECT_EQ (table.getValue (i), row.minValue);
        EXPECT_EQ (table.getNormalisedValue (i), 0.0f);

        table.setNormalisedValue (i, 1.0f);
        // The maximum is compared with a float tolerance, since going through the curve at 1.0 may
        // not land on it to the bit.
        EXPECT_FLOAT_EQ (table.getValue (i), row.maxValue);

        table.setNormalisedValue (i, defaultNormalised);
        // The tolerance scales with the row's span: for Noise Color, 1e-5 x 21980 allows about
        // 0.22.
        EXPECT_NEAR (table.getValue (i), row.defaultValue, 1.0e-5f * (row.maxValue - row.minValue));
    }
}

TEST (AnalogParameterTable, ConstructionComputesNormalisedDefaultsThroughTheInverseCurve)
{
    const Table table;
    // The positions are worked back from the defaults: Noise Color gives the cube root of (682 -
    // 20) / 21980, about 0.0301, which is 0.3111, and LFO1 Rate Free gives the cube root of 0.8 /
    // 16.9, which is 0.3617.
    EXPECT_NEAR (table.getNormalisedValue (AnalogParam::masterVolume), 0.9302325f, 1.0e-6f);
    EXPECT_NEAR (table.getNormalisedValue (AnalogParam::noiseColor), 0.3111311f, 1.0e-6f);
    EXPECT_NEAR (table.getNormalisedValue (AnalogParam::lfo1RateFree), 0.3617438f, 1.0e-6f);
    // The Unison Voices default of 2 is its minimum, so its position is exactly 0.
    EXPECT_NEAR (table.getNormalisedValue (AnalogParam::unisonVoices), 0.0f, 0.0f);
}

TEST (AnalogParameterTable, NormalisedWritesFollowTheCurveAndRoundHalfStepsUp)
{
    struct Case
    {
        const char* what;
        int index;
        float normalised;
        float value;
        float storedNormalised;
    };

    // clang-format off
    const Case cases[] {
        { "Voices 16.5 rounds up to 17",          AnalogParam::voices,       0.5f,  17.0f,   16.0f / 31.0f },
        { "Unison Voices just below half is 2",   AnalogParam::unisonVoices, 0.49f, 2.0f,    0.0f },
        { "Unison Voices from half on is 4",      AnalogParam::unisonVoices, 0.5f,  4.0f,    1.0f },
        // The cube root of its value would give 0.24999999.
        { "Noise Color cube keeps the argument",  AnalogParam::noiseColor,   0.25f, 363.4375f, 0.25f },
        { "Unison Detune square",                 AnalogParam::unisonDetune, 0.5f,  0.25f,   0.5f },
        { "Filter1 Mode on a step keeps the argument", AnalogParam::filter1Mode, 1.0f / 9.0f, 2.0f, 1.0f / 9.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Table table;
        table.setNormalisedValue (c.index, c.normalised);
        EXPECT_EQ (table.getValue (c.index), c.value);

        // A position kept is kept to the bit, not worked back from the value.
        if (c.storedNormalised == c.normalised)
        {
            EXPECT_EQ (table.getNormalisedValue (c.index), c.normalised);
        }
        else
        {
            EXPECT_FLOAT_EQ (table.getNormalisedValue (c.index), c.storedNormalised);
        }
    }

    Table table;

    // Sweeping 0 to 1 in hundredths checks the exact boundary: 0.5 maps to 3, which is a half step
    // on the step of 2 and so rounds up to 4.
    for (int k = 0; k <= 100; ++k)
    {
        const float x = static_cast<float> (k) / 100.0f;
        table.setNormalisedValue (AnalogParam::unisonVoices, x);
        EXPECT_EQ (table.getValue (AnalogParam::unisonVoices), x < 0.5f ? 2.0f : 4.0f) << x;
    }
}

TEST (AnalogParameterTable, WritesAreClampedAndNotANumberIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        bool direct;
        int index;
        float argument;
        float expectedValue;
    };

    // clang-format off
    const Case cases[] {
        { "normalised below 0",       false, AnalogParam::filter1Mode,  -3.0f,  1.0f },
        { "normalised above 1",       false, AnalogParam::filter1Mode,  7.0f,   10.0f },
        { "normalised +inf",          false, AnalogParam::noiseColor,   inf,    22000.0f },
        { "normalised -inf",          false, AnalogParam::masterVolume, -inf,   -80.0f },
        { "normalised NaN unchanged", false, AnalogParam::osc1Waveform, nan,    2.0f },
        { "direct below range",       true,  AnalogParam::filter1Drive, -100.0f, 1.0f },
        { "direct above range",       true,  AnalogParam::osc1SubSync,  9.0f,   2.0f },
        { "direct +inf",              true,  AnalogParam::amp1Level,    inf,    6.0f },
        { "direct NaN unchanged",     true,  AnalogParam::amp1Level,    nan,    -18.0f },
        { "direct rounds to step",    true,  AnalogParam::filter1Mode,  3.5f,   4.0f },
        { "direct rounds down",       true,  AnalogParam::filter1Mode,  3.49f,  3.0f },
        { "direct on a step of 2",    true,  AnalogParam::unisonVoices, 3.0f,   4.0f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Table table;

        if (c.direct)
            table.setValue (c.index, c.argument);
        else
            table.setNormalisedValue (c.index, c.argument);

        const float n = table.getNormalisedValue (c.index);
        EXPECT_EQ (table.getValue (c.index), c.expectedValue);
        EXPECT_FALSE (std::isnan (n));
        EXPECT_GE (n, 0.0f);
        // The small allowance over 1 covers a position recomputed through the inverse curve from a
        // clamped maximum.
        EXPECT_LE (n, 1.0f + 1.0e-6f);
    }

    Table table;
    // Both write paths refuse NaN before any flag is raised, so no change is pending and the
    // last-changed marker stays at noneChanged.
    table.setNormalisedValue (AnalogParam::voices, nan);
    table.setValue (AnalogParam::voices, nan);
    EXPECT_FALSE (table.isChangePending (AnalogParam::voices));
    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);
}

TEST (AnalogParameterTable, DirectValueRecomputesTheNormalisedFormThroughTheInverseCurve)
{
    Table table;
    // (2767.5 - 20) / 21980 = 0.125, and the cube root of that is 0.5.
    table.setValue (AnalogParam::noiseColor, 2767.5f);
    EXPECT_NEAR (table.getNormalisedValue (AnalogParam::noiseColor), 0.5f, 1.0e-6f);

    table.setValue (AnalogParam::unisonDetune, 0.25f);
    EXPECT_FLOAT_EQ (table.getNormalisedValue (AnalogParam::unisonDetune), 0.5f);

    table.setValue (AnalogParam::voices, 17.0f);
    // Voices 17 gives (17 - 1) / 31, which is the same position a normalised 0.5 write stores
    // after rounding.
    EXPECT_FLOAT_EQ (table.getNormalisedValue (AnalogParam::voices), 16.0f / 31.0f);
}

TEST (AnalogParameterTable, ChangeFlagsTrackOneOrSeveralChangesUntilTaken)
{
    Table table;
    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);

    // Writing the current value raises nothing.
    table.setValue (AnalogParam::voices, 32.0f);
    EXPECT_FALSE (table.isChangePending (AnalogParam::voices));
    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);

    table.setNormalisedValue (AnalogParam::filter1Frequency, 0.5f);
    EXPECT_TRUE (table.isChangePending (AnalogParam::filter1Frequency));
    EXPECT_EQ (table.getLastChangedParameter(), AnalogParam::filter1Frequency);

    // Taking the flags clears them and resets the last-changed marker. A second take with no
    // writes in between returns no raised flag.
    auto flags = take (table);
    EXPECT_EQ (flags[AnalogParam::filter1Frequency], 1);
    EXPECT_EQ (std::count (flags.begin(), flags.end(), 1), 1);
    EXPECT_FALSE (table.isChangePending (AnalogParam::filter1Frequency));
    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);

    // Nothing moved: the next block sees no flag.
    flags = take (table);
    EXPECT_EQ (std::count (flags.begin(), flags.end(), 1), 0);

    table.setNormalisedValue (AnalogParam::osc1Level, 0.1f);
    table.setNormalisedValue (AnalogParam::osc2Level, 0.2f);
    // Once a second parameter is flagged before a take, the marker becomes severalChanged and
    // stays there for further writes.
    EXPECT_EQ (table.getLastChangedParameter(), Table::severalChanged);
    table.setNormalisedValue (AnalogParam::noiseLevel, 0.3f);
    EXPECT_EQ (table.getLastChangedParameter(), Table::severalChanged);

    flags = take (table);
    EXPECT_EQ (std::count (flags.begin(), flags.end(), 1), 3);
    EXPECT_EQ (flags[AnalogParam::osc2Level], 1);
    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);
}

TEST (AnalogParameterTable, RewritingAPendingParameterWithItsValueCountsAsAnotherChange)
{
    Table table;
    table.setNormalisedValue (AnalogParam::filter1Resonance, 0.4f);
    EXPECT_EQ (table.getLastChangedParameter(), AnalogParam::filter1Resonance);

    // The first write is still pending, so writing the same position again moves the marker from
    // that single parameter to severalChanged instead of being ignored as a no-op.
    table.setNormalisedValue (AnalogParam::filter1Resonance, 0.4f);
    EXPECT_TRUE (table.isChangePending (AnalogParam::filter1Resonance));
    EXPECT_EQ (table.getLastChangedParameter(), Table::severalChanged);
}

TEST (AnalogParameterTable, MarkingAllChangedRaisesEveryFlagForTheNextBlock)
{
    Table table;
    // markAllChanged raises every flag, so the next take hands all 165 rows to the render.
    table.markAllChanged();
    EXPECT_EQ (table.getLastChangedParameter(), Table::severalChanged);

    for (int i = 0; i < AnalogParam::count; ++i)
        EXPECT_TRUE (table.isChangePending (i)) << i;

    const auto flags = take (table);
    EXPECT_EQ (std::count (flags.begin(), flags.end(), 1), AnalogParam::count);
    EXPECT_FALSE (table.isChangePending (0));
}

TEST (AnalogParameterTable, RecordCarriesDerivedRangeFields)
{
    Table table;
    table.setNormalisedValue (AnalogParam::voices, 0.5f);
    const auto p = table.getParameter (AnalogParam::voices);

    EXPECT_STREQ (p.name, "Voices");
    EXPECT_EQ (p.value, 17.0f);
    EXPECT_FLOAT_EQ (p.normalisedValue, 16.0f / 31.0f);
    // The record carries range = max - min and its reciprocal, and for stepped rows the step and
    // its reciprocal. Continuous rows report both step fields as 0.
    EXPECT_EQ (p.range, 31.0f);
    EXPECT_EQ (p.inverseRange, 1.0f / 31.0f);
    EXPECT_EQ (p.step, 1.0f);
    EXPECT_EQ (p.inverseStep, 1.0f);

    const auto continuous = table.getParameter (AnalogParam::noiseColor);
    EXPECT_EQ (continuous.step, 0.0f);
    EXPECT_EQ (continuous.inverseStep, 0.0f);
    EXPECT_EQ (continuous.curve, 2);
}

// The editor shows values through the shared mapping: it must give exactly
// what the table stores, for every row, curved, stepped or neither.
TEST (AnalogParameterTable, TheSharedMappingGivesTheTablesOwnValuesAndPositions)
{
    for (int i = 0; i < AnalogParam::count; ++i)
    {
        for (const float n : { 0.0f, 0.2f, 0.4f, 0.5f, 0.7331f, 1.0f })
        {
            Table table;
            table.setNormalisedValue (i, n);
            const auto p = table.getParameter (i);

            // The table clamps what it stores, so the shared mapping's result is clamped to the
            // row range before being compared with the stored value.
            EXPECT_EQ (std::clamp (KREngineBase::valueFromNormalised (p, n), p.minValue, p.maxValue), p.value)
                << nameOf (i) << " at " << n;

            // Stepped rows must reproduce the stored position exactly. Continuous rows only need
            // to land within 1e-5 of the written argument, since the inverse curve may differ in
            // the last bits.
            if (p.step != 0.0f)
                EXPECT_EQ (KREngineBase::normalisedFromValue (p, p.value), p.normalisedValue) << nameOf (i) << " at " << n;
            else
                EXPECT_NEAR (KREngineBase::normalisedFromValue (p, p.value), n, 1.0e-5f) << nameOf (i) << " at " << n;
        }
    }

    const auto sustainTime = Table().getParameter (AnalogParam::amp1SustainTime);
    // Amp1 Sustain Time uses the cube curve on 0 to 1000.
    EXPECT_FLOAT_EQ (KREngineBase::valueFromNormalised (sustainTime, 0.4f), 64.0f) << "1000 x 0.4 ^ 3";
    EXPECT_FLOAT_EQ (KREngineBase::normalisedFromValue (sustainTime, 64.0f), 0.4f);
}

// Writers on one thread, the render taking flags on another: the last value of
// every parameter must be seen under a flag, i.e. no change is ever dropped.
TEST (AnalogParameterTable, NoChangeIsLostWhileTheRenderTakesFlagsConcurrently)
{
    Table table;
    // seen starts at the defaults, because the writer only touches every seventh parameter and the
    // rest must still match their unflagged values at the end.
    std::array<float, AnalogParam::count> seen {};
    for (int i = 0; i < AnalogParam::count; ++i)
        seen[static_cast<size_t> (i)] = table.getValue (i);

    std::atomic<bool> writing { true };

    std::thread writer ([&] {
        for (int round = 0; round < 20000; ++round)
            for (int i = 0; i < AnalogParam::count; i += 7)
                table.setNormalisedValue (i, static_cast<float> ((round * 31 + i) % 97) / 96.0f);

        writing = false;
    });

    const auto takeAndRecord = [&] {
        Table::ChangeFlags flags {};
        table.takeChanges (flags);
        for (int i = 0; i < AnalogParam::count; ++i)
            if (flags[static_cast<size_t> (i)] != 0)
                seen[static_cast<size_t> (i)] = table.getValue (i);
    };

    // The taker keeps reading flags while the writer runs, and each raised flag makes it record
    // the value current at that moment.
    while (writing)
        takeAndRecord();

    writer.join();
    // One last take after join picks up flags raised since the previous take. The per-parameter
    // comparison then fails if any final write was made without a flag being left for a later
    // take.
    takeAndRecord();

    for (int i = 0; i < AnalogParam::count; ++i)
        EXPECT_EQ (seen[static_cast<size_t> (i)], table.getValue (i)) << nameOf (i);

    EXPECT_EQ (table.getLastChangedParameter(), Table::noneChanged);
}
