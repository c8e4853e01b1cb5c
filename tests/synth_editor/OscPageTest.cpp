#include "PageFixture.h"

#include "synth_editor/LCDOscComp.h"

using namespace displaytest;

namespace
{
struct OscPage : PageFixture
{
    OscPage() { layOut (page, 1.0f); }

    NewPitchEnvComponent& editor() { return page.pitchEnvelope(); }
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
        EXPECT_EQ (levelShown(), sub);
        EXPECT_EQ (ratioShown(), ! sub);
    }
}

TEST_F (OscPage, ThePitchEnvelopeEditorAndItsBoxesMapBothWays)
{
    // Editor to boxes.
    auto& e = editor();
    e.initialLevel = 0.25f;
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
    EXPECT_FLOAT_EQ (e.initialLevel, 0.2f);
    EXPECT_FLOAT_EQ (e.envelopeTime, 1.0f);
    EXPECT_FLOAT_EQ (e.timePoint.x, (float) e.getWidth() - 10.0f - 15.0f) << "the time handle at the right limit";

    // While the mouse holds the editor, refreshes leave it alone.
    e.mouseHeld = true;
    setParameter ("Osc2 Pitch Env Time", 20.0f);
    page.updateUIFromEngine();
    EXPECT_FLOAT_EQ (e.envelopeTime, 1.0f);
    e.mouseHeld = false;
}

// A drag measures the time from the left limit: one pixel right of it is the
// shortest time above 0 (1 / 275 of the range in a 300-pixel editor).
TEST_F (OscPage, DraggingTheTimeHandleReachesEveryTimeFromZeroUp)
{
    auto& e = editor();
    page.updateUIFromEngine();
    ASSERT_EQ (e.getWidth(), 300);
    const auto time = [this] { return value ("Osc2 Pitch Env Time"); };

    const auto handle = e.timePoint;
    dragMouse (e, handle, { handle.translated (-500.0f, 0.0f) });
    EXPECT_TRUE (pumpUntil ([&] { return time() == 0.0f; }, 2000)) << time();

    const auto left = e.timePoint;
    dragMouse (e, left, { left.translated (1.0f, 0.0f) });
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (time() - 100.0f / 275.0f) < 0.01f; }, 2000)) << time();
}

TEST_F (OscPage, PercentBoxesShowTheirSuffixAndLfoAmountsTheBareValue)
{
    setParameter ("Osc2 Pulse Width LFO2", -0.25f);
    setParameter ("Osc2 Pitch Env Time", 30.0f);
    auto boxAt = [this] (juce::Rectangle<int> bounds) { return widgetAt<LCDDisplayNumberBox> (page, bounds); };

    EXPECT_EQ (boxAt ({ 731, 150, 84, 24 })->numberBox.getTextFromValue (-0.25), "-0.25");
    EXPECT_EQ (boxAt ({ 641, 38, 84, 24 })->numberBox.getTextFromValue (30.0), "30.00 %");
}
