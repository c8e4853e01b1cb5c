/*
 * Drives the envelope editor with synthetic presses and drags and checks the envelope data, the
 * handle positions and the number of change reports a listener gets. Each case builds a fresh
 * editor at 260 x 115, so the geometry in the comment above the table holds. pointFor maps a case
 * to its press point. withChange builds the expected data as the defaults with one edit applied.
 * expectData compares the data field by field with float tolerance.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/EnvelopComp.h"

#include <gtest/gtest.h>

namespace
{
struct DataChangeCounter : EnvelopComp::Listener
{
    void onEnvelopDataChange (EnvelopComp*) override { ++changes; }
    int changes = 0;
};

/** Which point a case presses on (or empty space). */
enum class Grab
{
    attack,
    decay,
    sustain,
    release,
    nothing
};

// Handles are read from the editor after it is sized; the empty-space point lies on no handle.
juce::Point<float> pointFor (const EnvelopComp& editor, Grab grab)
{
    switch (grab)
    {
        case Grab::attack: return editor.attackPoint;
        case Grab::decay: return editor.decayPoint;
        case Grab::sustain: return editor.sustainPoint;
        case Grab::release: return editor.releasePoint;
        case Grab::nothing: return { 240.0f, 60.0f };
    }
    // Not reached for the listed values; it gives the function a return on every path.
    return {};
}

void expectData (const EnvelopComp::EnvelopData& actual, const EnvelopComp::EnvelopData& expected)
{
    EXPECT_FLOAT_EQ (actual.attackTime, expected.attackTime);
    EXPECT_FLOAT_EQ (actual.attackLevel, expected.attackLevel);
    EXPECT_FLOAT_EQ (actual.decayTime, expected.decayTime);
    EXPECT_FLOAT_EQ (actual.decayLevel, expected.decayLevel);
    EXPECT_FLOAT_EQ (actual.sustainTime, expected.sustainTime);
    EXPECT_FLOAT_EQ (actual.sustainLevel, expected.sustainLevel);
    EXPECT_FLOAT_EQ (actual.releaseTime, expected.releaseTime);
}

// Expected data as the defaults with one change applied, so each case states only what its drag
// alters.
EnvelopComp::EnvelopData withChange (std::function<void (EnvelopComp::EnvelopData&)> change)
{
    EnvelopComp::EnvelopData data;
    change (data);
    return data;
}
} // namespace

// At 260 x 115 the time unit is 50 pixels and the bottom at y 110. From the
// starting data the points are: attack (5, 5), decay (30, 55), sustain (80, 55),
// plateau end (130, 55), release (180, 110).
TEST (EnvelopEditor, DragsChangeTheEnvelopeAsTheTableSays)
{
    struct Case
    {
        const char* name;
        Grab grab;
        std::vector<juce::Point<float>> offsets; ///< drag positions, relative to the press
        EnvelopComp::EnvelopData expected;
        float decayX, releaseX; ///< where those points end up
        // Number of change reports the listener must receive: one per drag event that changes the
        // data, so two-step drags that change twice give 2.
        int reports;
    };

    // Decay right to its limit goes from 30 to 55, one 50-pixel unit after the attack at 5, and
    // the release follows by 25 to 205. Release left lands at 155, 25 pixels past the plateau end
    // at 130, i.e. half a unit. Pushed 400 right, the release clamps to 180, one unit. A 3-pixel
    // touch changes and reports nothing.
    const Case cases[] = {
        { "attack right", Grab::attack, { { 20, 0 } }, withChange ([] (auto& d) { d.attackTime = 0.5f; }), 50, 200, 1 },
        { "attack stops at one unit", Grab::attack, { { 200, 30 } }, withChange ([] (auto& d) { d.attackTime = 1.0f; }), 75, 225, 1 },
        { "attack back to the left: followers move by the clamped distance", Grab::attack, { { 20, 0 }, { -80, 0 } }, withChange ([] (auto& d) { d.attackTime = 0.0f; }), 30, 180, 2 },
        { "decay right to its limit", Grab::decay, { { 100, 0 } }, withChange ([] (auto& d) { d.decayTime = 1.0f; d.decayLevel = 0.5f; }), 55, 205, 1 },
        { "decay left onto the attack", Grab::decay, { { -60, 0 } }, withChange ([] (auto& d) { d.decayTime = 0.0f; d.decayLevel = 0.5f; }), 5, 155, 1 },
        { "sustain up to the top and left", Grab::sustain, { { -10, -100 } }, withChange ([] (auto& d) { d.sustainTime = 0.8f; d.sustainLevel = 1.0f; }), 30, 170, 1 },
        { "sustain down only: its time stays exact", Grab::sustain, { { 0, 20 } }, withChange ([] (auto& d) { d.sustainLevel = 35.0f / 110.0f; }), 30, 180, 1 },
        { "sustain down to the bottom", Grab::sustain, { { 0, 500 } }, withChange ([] (auto& d) { d.sustainLevel = 0.0f; }), 30, 180, 1 },
        { "release left", Grab::release, { { -25, 40 } }, withChange ([] (auto& d) { d.releaseTime = 0.5f; }), 30, 155, 1 },
        { "release cannot leave its unit", Grab::release, { { -25, 0 }, { 400, 0 } }, withChange ([] (auto& d) { d.releaseTime = 1.0f; }), 30, 180, 2 },
        { "a press on empty space drags the attack handle", Grab::nothing, { { 10, 0 } }, withChange ([] (auto& d) { d.attackTime = 0.3f; }), 40, 190, 1 },
        { "touching a handle changes nothing", Grab::decay, { { 0, 0 }, { 0, 3 } }, {}, 30, 180, 0 },
        { "the attack at its left end stays put", Grab::attack, { { -30, 0 } }, {}, 30, 180, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopComp editor;
        // The size that the geometry in the comment above depends on.
        editor.setSize (260, 115);
        DataChangeCounter counter;
        editor.addListener (&counter);

        // Handle positions are read after setSize, so press points follow the layout.
        const auto down = pointFor (editor, c.grab);
        std::vector<juce::Point<float>> path;
        for (auto offset : c.offsets)
            path.push_back (down + offset);

        editor.mouseDown (testsupport::mouseEventAt (editor, down));
        for (auto point : path)
            editor.mouseDrag (testsupport::mouseDragEvent (editor, down, point));
        // Released at the last drag point, as dragMouse does.
        editor.mouseUp (testsupport::mouseDragEvent (editor, down, path.back()));

        expectData (editor.envelopData, c.expected);
        EXPECT_FLOAT_EQ (editor.decayPoint.x, c.decayX);
        EXPECT_FLOAT_EQ (editor.releasePoint.x, c.releaseX);
        EXPECT_EQ (counter.changes, c.reports);
        editor.removeListener (&counter);
    }
}

TEST (EnvelopEditor, TheLastGrabbedHandleStaysSelectedForTheNextDrag)
{
    EnvelopComp editor;
    editor.setSize (260, 115);
    // A fresh editor selects the attack handle, which is why a press on empty space drags the
    // attack.
    EXPECT_EQ (editor.selectedHandle, EnvelopComp::attackHandle);

    displaytest::dragMouse (editor, editor.releasePoint, { editor.releasePoint + juce::Point<float> (-10, 0) });
    EXPECT_EQ (editor.selectedHandle, EnvelopComp::releaseHandle);

    // This press at (240, 100) hits no handle, so the selected release handle moves instead. The
    // first drag took it from 180 to 170; this one takes it to 160, 30 pixels past the plateau
    // end, i.e. 0.6 of a unit.
    displaytest::dragMouse (editor, { 240, 100 }, { { 230, 100 } });
    EXPECT_FLOAT_EQ (editor.envelopData.releaseTime, 0.6f);
}

TEST (EnvelopEditor, AnEditorNarrowerThanItsMarginsStillDrags)
{
    EnvelopComp editor;
    editor.setSize (20, 20); // a time unit of 2 pixels, below the 5-pixel margin
    displaytest::dragMouse (editor, editor.attackPoint, { editor.attackPoint + juce::Point<float> (8, 0) });
    // The attack stays at the margin with its time at 0: there is no room to place it further
    // right.
    EXPECT_FLOAT_EQ (editor.attackPoint.x, 5.0f);
    EXPECT_FLOAT_EQ (editor.envelopData.attackTime, 0.0f);

    displaytest::dragMouse (editor, editor.releasePoint, { editor.releasePoint + juce::Point<float> (-8, 0) });
    // Only finiteness is checked, as the time unit no longer fits the margins.
    EXPECT_TRUE (std::isfinite (editor.envelopData.releaseTime));
}

TEST (EnvelopEditor, ThePageWritesTheDataAndTheHandlesFollow)
{
    EnvelopComp editor;
    editor.setSize (260, 115);
    editor.envelopData.attackTime = 0.4f;
    editor.envelopData.sustainLevel = 1.0f;
    editor.envelopData.releaseTime = 0.0f;
    // Data written from outside reaches the handles only through this call.
    editor.updateHandlePositions();

    // 0.4 of a 50-pixel unit puts the attack at x 20, and a sustain level of 1 puts it on the top
    // row, y 5.
    EXPECT_EQ (editor.attackPoint, juce::Point<float> (20, 5));
    EXPECT_EQ (editor.decayPoint, juce::Point<float> (45, 5));
    EXPECT_EQ (editor.sustainEndPoint, juce::Point<float> (145, 5));
    // With a release time of 0 the release point sits at the plateau end's x, on the bottom row.
    EXPECT_EQ (editor.releasePoint, juce::Point<float> (145, 110));
}
