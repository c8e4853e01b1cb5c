#include "DisplayTestSupport.h"

#include "synth_editor/NewPitchEnvComponent.h"

#include <gtest/gtest.h>

using namespace displaytest;

// The pitch-envelope editor alone, at the size the oscillator page gives it at
// the design scale (300 x 154): left limit 20, right limit 275, middle line
// 74.5, bottom 149; at the start values the start handle is at (20, 5) and the
// time handle at (147.5, 74.5). The time is (x - 20) / 255 both ways.
TEST (PitchEnvelopeEditor, DragsFollowTheTable)
{
    struct Case
    {
        const char* name;
        bool pressOnTime;  ///< else on the start handle
        bool pressOnEmpty; ///< on neither handle
        std::vector<juce::Point<float>> offsets;
        float initialLevel, envelopeTime;
        int reports;
    };

    const Case cases[] = {
        { "start handle to the bottom", false, false, { { 0, 500 } }, -0.5f, 0.5f, 1 },
        { "start handle down and back to the top", false, false, { { 0, 60 }, { 0, -100 } }, 0.5f, 0.5f, 2 },
        { "start handle down 37 pixels", false, false, { { 30, 37 } }, (74.5f - 42.0f) / 149.0f, 0.5f, 1 },
        { "time handle to the right end", true, false, { { 500, 0 } }, 1.0f, 1.0f, 1 },
        { "time handle to the left end", true, false, { { -500, 0 } }, 1.0f, 0.0f, 1 },
        { "time handle 10 pixels right", true, false, { { 10, 20 } }, 1.0f, (157.5f - 20.0f) / 255.0f, 1 },
        { "time handle 1 pixel right of the left end", true, false, { { -500, 0 }, { -499, 0 } }, 1.0f, 1.0f / 255.0f, 2 },
        { "time handle 1 pixel left of the right end", true, false, { { 500, 0 }, { 499, 0 } }, 1.0f, 254.0f / 255.0f, 2 },
        { "touching the time handle", true, false, { { 0, 0 }, { 0, 4 } }, 1.0f, 0.5f, 0 },
        { "a press on empty space drags the start handle", false, true, { { 0, 20 } }, (74.5f - 25.0f) / 149.0f, 0.5f, 1 },
    };

    struct Counter : NewPitchEnvComponent::Listener
    {
        void onPitchEnvelopDataChange (NewPitchEnvComponent*) override { ++reports; }
        int reports = 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NewPitchEnvComponent editor;
        editor.setSize (300, 154);
        Counter counter;
        editor.addListener (&counter);

        const auto down = c.pressOnEmpty ? juce::Point<float> (250, 130) : (c.pressOnTime ? editor.timePoint : editor.levelPoint);
        std::vector<juce::Point<float>> path;
        for (auto offset : c.offsets)
            path.push_back (down + offset);

        editor.mouseDown (testsupport::mouseEventAt (editor, down));
        EXPECT_TRUE (editor.mouseHeld);
        for (auto point : path)
            editor.mouseDrag (testsupport::mouseDragEvent (editor, down, point));
        editor.mouseUp (testsupport::mouseDragEvent (editor, down, path.back()));
        EXPECT_FALSE (editor.mouseHeld);

        EXPECT_FLOAT_EQ (editor.initialLevel, c.initialLevel);
        EXPECT_FLOAT_EQ (editor.envelopeTime, c.envelopeTime);
        EXPECT_EQ (counter.reports, c.reports);

        // Redrawn from the stored values, both handles stay where the drag
        // left them.
        const auto level = editor.levelPoint, time = editor.timePoint;
        editor.updateHandlePositions();
        EXPECT_NEAR (editor.levelPoint.getDistanceFrom (level), 0.0f, 1.0e-3f);
        EXPECT_NEAR (editor.timePoint.getDistanceFrom (time), 0.0f, 1.0e-3f);
        EXPECT_FLOAT_EQ (editor.timePoint.x, 20.0f + c.envelopeTime * 255.0f);
        editor.removeListener (&counter);
    }
}
