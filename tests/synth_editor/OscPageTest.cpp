/*
 * Tests the Osc2 page. The Sub_Sync box chooses whether the level or the ratio pair shows. The
 * pitch-envelope editor and its boxes map onto each other both ways. A drag of the time handle
 * follows the pointer, and the percent boxes show their text. Parameter changes reach the page
 * only through updateUIFromEngine. Changes made on the page reach the parameters later, so the
 * tests wait for them with waitForParameter.
 */
#include "PageFixture.h"

#include "synth_editor/LCDOscComp.h"

using namespace displaytest;

namespace
{
struct OscPage : PageFixture
{
    // Lays the page out at scale 1, which makes the editor 300 pixels wide as the drag test
    // asserts.
    OscPage() { layOut (page, 1.0f); }

    NewPitchEnvComponent& editor() { return page.pitchEnvelope(); }
    // A pair counts as shown only if both its box and its label are visible.
    bool levelShown() const { return page.levelBox->isVisible() && page.levelLabel->isVisible(); }
    bool ratioShown() const { return page.ratioBox->isVisible() && page.ratioLabel->isVisible(); }

    LCDOscComp page { "Osc2", processor };
};
} // namespace

TEST_F (OscPage, TheSubSyncBoxChoosesWhichPairIsShown)
{
    struct Step
    {
        const char* what;
        std::function<void (OscPage&)> act;
        float parameter;
        const char* shown;
    };
    // Combo item 1 is Sub and item 2 is Sync, matching parameter values 1 and 2. A step may change
    // the parameter from the combo or from a preset refresh.
    const Step steps[] = {
        { "as built", [] (OscPage&) {}, 1.0f, "Sub" },
        { "pick Sync", [] (OscPage& t) { pick (t.page.subSyncBox->comboBox, 2); }, 2.0f, "Sync" },
        { "pick Sub", [] (OscPage& t) { pick (t.page.subSyncBox->comboBox, 1); }, 1.0f, "Sub" },
        { "a preset sets Sync", [] (OscPage& t) { t.setParameter ("Osc2 Sub_Sync", 2.0f); t.page.updateUIFromEngine(); }, 2.0f, "Sync" },
        { "a preset sets Sub", [] (OscPage& t) { t.setParameter ("Osc2 Sub_Sync", 1.0f); t.page.updateUIFromEngine(); }, 1.0f, "Sub" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act (*this);
        EXPECT_TRUE (waitForParameter ("Osc2 Sub_Sync", step.parameter));
        EXPECT_EQ (page.subSyncBox->comboBox.getText(), step.shown);
        const bool sub = juce::String (step.shown) == "Sub";
        // Exactly one pair shows: level with Sub, ratio with Sync.
        EXPECT_EQ (levelShown(), sub);
        EXPECT_EQ (ratioShown(), ! sub);
    }
}

TEST_F (OscPage, ThePitchEnvelopeEditorAndItsBoxesMapBothWays)
{
    // Editor to boxes.
    auto& e = editor();
    // The editor's level is scaled by 200 into the parameter: 0.25 becomes 50 and −0.5 becomes
    // −100. The time is scaled by 100: 0.3 becomes 30.
    e.initialLevel = 0.25f;
    // The editor's change is handed to the page by hand, as the editor's own drag would.
    page.onPitchEnvelopDataChange (&e);
    EXPECT_TRUE (waitForParameter ("Osc2 Pitch Env Initial", 50.0f));
    e.initialLevel = -0.5f;
    e.envelopeTime = 0.3f;
    page.onPitchEnvelopDataChange (&e);
    EXPECT_TRUE (waitForParameter ("Osc2 Pitch Env Initial", -100.0f));
    EXPECT_TRUE (waitForParameter ("Osc2 Pitch Env Time", 30.0f));

    // Boxes to editor, at the refresh.
    setParameter ("Osc2 Pitch Env Initial", 40.0f);
    setParameter ("Osc2 Pitch Env Time", 100.0f);
    page.updateUIFromEngine();
    // The reverse mapping: 40 / 200 = 0.2 and 100 / 100 = 1.0.
    EXPECT_FLOAT_EQ (e.initialLevel, 0.2f);
    EXPECT_FLOAT_EQ (e.envelopeTime, 1.0f);
    // Full time puts the handle at 300 − 10 − 15 = 275.
    EXPECT_FLOAT_EQ (e.timePoint.x, (float) e.getWidth() - 10.0f - 15.0f) << "the time handle at the right limit";

    // While the mouse holds the editor, refreshes leave it alone.
    e.mouseHeld = true;
    setParameter ("Osc2 Pitch Env Time", 20.0f);
    page.updateUIFromEngine();
    EXPECT_FLOAT_EQ (e.envelopeTime, 1.0f);
    e.mouseHeld = false;
}

// The time runs over the middle line from the left limit (0 %) to the right
// one (100 %): 20 and 275 in the 300-pixel editor, 255 pixels for the range.
// The player drags the handle a pixel at a time; the time follows the
// pointer's direction, and the page's next refresh leaves the handle where
// the pointer let go of it.
TEST_F (OscPage, TheTimeHandleStaysUnderThePointerAndReachesEveryTime)
{
    auto& e = editor();
    ASSERT_EQ (e.getWidth(), 300);
    const auto time = [this] { return value ("Osc2 Pitch Env Time"); };
    // 255 pixels span 0–100 %, so one pixel is about 0.392 %.
    constexpr float left = 20.0f, right = 275.0f, perPixel = 100.0f / (right - left);

    struct Case
    {
        const char* what;
        float startTime;
        int pixels;
        float expectedTime;
    };
    const Case cases[] = {
        { "two pixels right of the middle", 50.0f, 2, 50.0f + 2.0f * perPixel },
        { "two pixels left of the middle", 50.0f, -2, 50.0f - 2.0f * perPixel },
        { "past the right end", 50.0f, 500, 100.0f },
        { "past the left end", 50.0f, -500, 0.0f },
        { "one pixel left of the right end", 100.0f, -1, 100.0f - perPixel },
        { "one pixel right of the left end", 0.0f, 1, perPixel },
        { "from 90 % to the right end", 90.0f, 30, 100.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParameter ("Osc2 Pitch Env Time", c.startTime);
        page.updateUIFromEngine();
        const auto down = e.timePoint;
        // A start of 50 % draws the handle at 20 + 127.5 = 147.5.
        EXPECT_NEAR (down.x, left + c.startTime / perPixel, 1.0e-3f) << "drawn where the time says";

        e.mouseDown (testsupport::mouseEventAt (e, down));
        const int direction = c.pixels > 0 ? 1 : -1;
        auto previous = time();

        for (int step = 1; step <= std::abs (c.pixels); ++step)
        {
            // Each drag event is measured from the press point, one more pixel each time, so the
            // time must never move against the pointer.
            e.mouseDrag (testsupport::mouseDragEvent (e, down, down.translated ((float) (direction * step), 0.0f)));
            deliverPending();
            ASSERT_TRUE (direction > 0 ? time() >= previous : time() <= previous)
                << "step " << step << ": " << previous << " to " << time();
            previous = time();
        }

        const auto released = down.translated ((float) c.pixels, 0.0f);
        e.mouseUp (testsupport::mouseDragEvent (e, down, released));
        // The release sends the final time, which must come within 0.01 of the expected value in
        // two seconds.
        EXPECT_TRUE (pumpUntil ([&] { return std::abs (time() - c.expectedTime) < 0.01f; }, 2000)) << time();

        page.updateUIFromEngine();
        // The handle is clamped to the limits. The "past the right end" case releases at 147.5 +
        // 500 = 647.5 and expects the handle at 275.
        EXPECT_NEAR (e.timePoint.x, juce::jlimit (left, right, released.x), 0.01f) << "the handle stays under the pointer";
    }
}

TEST_F (OscPage, PercentBoxesShowTheirSuffixAndLfoAmountsTheBareValue)
{
    setParameter ("Osc2 Pulse Width LFO2", -0.25f);
    setParameter ("Osc2 Pitch Env Time", 30.0f);
    auto boxAt = [this] (juce::Rectangle<int> bounds) { return widgetAt<LCDDisplayNumberBox> (page, bounds); };

    // The LFO amount box shows the bare two-decimal value with no suffix.
    EXPECT_EQ (boxAt ({ 731, 150, 84, 24 })->numberBox.getTextFromValue (-0.25), "-0.25");
    // The pitch-envelope time box shows its value with a space and a percent sign.
    EXPECT_EQ (boxAt ({ 641, 38, 84, 24 })->numberBox.getTextFromValue (30.0), "30.00 %");
}
