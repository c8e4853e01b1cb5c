/*
 * Tests the envelope time mapping and two display pages built on PageFixture. One is the amp page,
 * whose envelope editor and number boxes write each other's parameters; the other is the filter
 * page's slope, drive and loop boxes. Parameters are set through the fixture, and the pages read
 * them at once or on updateUIFromEngine. Writes from a page reach the parameters through pending
 * messages, hence waitForParameter and pumpUntil.
 */
#include "PageFixture.h"

#include "synth_editor/EnvelopeTimeMapping.h"
#include "synth_editor/LCDAmpComp.h"
#include "synth_editor/LCDFilterComp.h"

using namespace displaytest;

TEST (EnvelopeTimeMapping, TimesAndSharesMapBothWaysAtTheEndsAndTheMiddle)
{
    using namespace EnvelopeTimeMapping;

    struct Case
    {
        float milliseconds, share;
        float tolerance;
    };
    // 5 ms maps to 0 and 15000 ms to 1; times outside the range clamp to the nearer end, 0 ms to 0
    // and 20000 ms to 1.
    const Case timeToShare[] = {
        { 5.0f, 0.0f, 0.0f },
        { 15000.0f, 1.0f, 0.0f },
        { 1000.0f, 0.4432f, 1.0e-4f },
        { 20000.0f, 1.0f, 0.0f },
        { 0.0f, 0.0f, 0.0f },
    };
    for (const auto& c : timeToShare)
        EXPECT_NEAR (shareOfTime (c.milliseconds), c.share, c.tolerance) << c.milliseconds;

    // The inverse direction; shares below 0 or above 1 clamp to 5 ms and 15000 ms.
    const Case shareToTime[] = {
        { 5.0f, 0.0f, 0.0f },
        { 15000.0f, 1.0f, 0.0f },
        { 1492.7f, 0.5f, 0.1f },
        { 152.6f, 0.25f, 0.1f },
        { 5750.0f, 0.75f, 5.0f },
        { 5.0f, -0.2f, 0.0f },
        { 15000.0f, 1.5f, 0.0f },
    };
    for (const auto& c : shareToTime)
        EXPECT_NEAR (timeOfShare (c.share), c.milliseconds, c.tolerance) << c.share;

    // Inner shares must survive a round trip to within 1e-5.
    for (const auto share : { 0.1f, 0.5f, 0.9f })
        EXPECT_NEAR (shareOfTime (timeOfShare (share)), share, 1.0e-5f);
}

namespace
{
struct AmpPage : PageFixture
{
    // Lays the page out at scale 1, the design size that the pixel figures in these tests assume.
    AmpPage() { layOut (page, 1.0f); }

    EnvelopComp& editor() { return page.envelopeEditor().envelope; }

    /** Drags the editor's handle at `handle` by `offset`. */
    void drag (juce::Point<float> handle, juce::Point<float> offset) { dragMouse (editor(), handle, { handle + offset }); }

    // Built after the fixture base, so the processor it binds to already exists.
    LCDAmpComp page { "Amp1", processor };
};
} // namespace

TEST_F (AmpPage, ParametersDrawTheEditorAndTheEditorWritesTheBoxesItChanged)
{
    setParameter ("Amp1 Attack", 1000.0f);
    EXPECT_NEAR (editor().envelopData.attackTime, 0.4432f, 1.0e-4f) << "a box change reaches the editor at once";
    // At the design size the editor is 330 x 131: a time unit of 64 pixels,
    // which stands for 1000 s of sustain time. The segment is drawn as long
    // as the time its box prints: half-way on the host's range is 125 s in
    // the engine (a cubed curve), an eighth of a unit.
    ASSERT_EQ (editor().getWidth(), 330);
    // Drawn sustain length in time units: its pixel span over the 64-pixel unit.
    const auto drawnSustainShare = [this] { return (editor().sustainPoint.x - editor().decayPoint.x) / 64.0f; };
    auto& sustainTime = page.sustainTimeBox->numberBox;

    setParameter ("Amp1 Sustain Time", 500.0f);
    EXPECT_EQ (shownText (sustainTime), "125.00 s");
    EXPECT_FLOAT_EQ (editor().envelopData.sustainTime, 0.125f);
    EXPECT_FLOAT_EQ (drawnSustainShare(), 0.125f);

    // 8 pixels right adds 8 / 64 = 0.125 of a unit, for 0.25 in all, which the box prints as 250
    // s.
    drag (editor().sustainPoint, { 8.0f, 0.0f });
    EXPECT_FLOAT_EQ (drawnSustainShare(), 0.25f);
    // The box is written through pending messages after the drag, so the test pumps them for up to
    // 2 s.
    EXPECT_TRUE (pumpUntil ([&] { return shownText (sustainTime) == "250.00 s"; }, 2000)) << shownText (sustainTime);
    // The engine hears of a parameter when the state tree takes its value
    // over, which the state does on its own timer: wait for that.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (engineValue ("Amp1 Sustain Time") - 250.0f) < 0.01f; }, 2000))
        << "the engine plays what the box prints: " << engineValue ("Amp1 Sustain Time");
    EXPECT_FLOAT_EQ (value ("Amp1 Attack"), 1000.0f) << "a box the drag did not change keeps its exact value";

    // 200 pixels is past the attack's one-unit limit, so the attack lands at the top of its range,
    // 15000 ms.
    drag (editor().attackPoint, { 200.0f, 0.0f });
    EXPECT_TRUE (waitForParameter ("Amp1 Attack", 15000.0f));
}

TEST_F (AmpPage, TheLoopBoxAndTheSwitchesFollowAndWriteTheirParameters)
{
    EXPECT_EQ (page.loopBox->comboBox.getText(), "AD - R") << "before the first refresh";

    setParameter ("Amp1 Loop", 3.0f);
    setParameter ("Amp1 Slope", 0.0f);
    setParameter ("Amp1 Legato", 1.0f);
    setParameter ("Amp1 Free", 1.0f);
    // The page reads these parameters only here, which is why the loop box still showed its
    // default above.
    page.updateUIFromEngine();
    auto& adsr = page.envelopeEditor();
    EXPECT_EQ (page.loopBox->comboBox.getText(), "ADR - R");
    EXPECT_TRUE (adsr.linButton->button.getToggleState());
    EXPECT_FALSE (adsr.expButton->button.getToggleState());
    EXPECT_FALSE (adsr.envelope.curved);
    EXPECT_TRUE (adsr.legatoButton->button.getToggleState());
    EXPECT_TRUE (adsr.freeButton->button.getToggleState());

    // pick selects by item id, and id 4 writes the Loop parameter as 4.
    pick (page.loopBox->comboBox, 4);
    EXPECT_TRUE (waitForParameter ("Amp1 Loop", 4.0f));

    // Exp and lin act as a pair: turning exp on turns lin off and curves the editor.
    adsr.expButton->button.triggerClick();
    EXPECT_TRUE (waitForParameter ("Amp1 Slope", 1.0f));
    EXPECT_TRUE (adsr.envelope.curved);
    EXPECT_FALSE (adsr.linButton->button.getToggleState());

    // Both switches were turned on by the parameters above, so one click each writes 0.
    adsr.legatoButton->button.triggerClick();
    EXPECT_TRUE (waitForParameter ("Amp1 Legato", 0.0f));
    adsr.freeButton->button.triggerClick();
    EXPECT_TRUE (waitForParameter ("Amp1 Free", 0.0f));
}

TEST_F (AmpPage, TheEnvelopeEditorScalesWithThePage)
{
    // At scale 2 each design size doubles: the editor is 660 wide, twice the 330 it has at scale
    // 1.
    layOut (page, 2.0f);
    auto& adsr = page.envelopeEditor();
    EXPECT_EQ (page.adsrWidget->getBounds(), juce::Rectangle<int> (28, 20, 660, 332));
    EXPECT_EQ (adsr.expButton->getBounds(), juce::Rectangle<int> (188, 12, 60, 40));
    EXPECT_EQ (adsr.envelope.getBounds(), juce::Rectangle<int> (0, 70, 660, 262));
}

namespace
{
struct FilterPage : PageFixture
{
    // Laid out at scale 1, like the amp page.
    FilterPage() { layOut (page, 1.0f); }
    LCDFilterComp page { "Filter1", processor };
};
} // namespace

TEST_F (FilterPage, TheSlopeBoxOffersTheModesSlopesAndStepsTheModeOnlyToAnotherSlope)
{
    struct Case
    {
        int mode;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        { 1, "12 dB", "24 dB" },
        { 2, "12 dB", "24 dB" },
        { 3, "6 dB", "12 dB" },
        { 4, "6 dB", "12 dB" },
        { 5, "6 dB", "12 dB" },
        { 6, "6 dB", "12 dB" },
        { 7, "12 dB", "24 dB" },
        { 8, "12 dB", "24 dB" },
        { 9, "6 dB", "12 dB" },
        { 10, "6 dB", "12 dB" },
    };
    auto& box = page.slopeBox->comboBox;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // Odd modes select their slope as item 1, even modes as item 2.
        const bool odd = (c.mode % 2) == 1;

        for (const int item : { 1, 2 })
        {
            // The mode is set again for each item, since picking the other slope changes it.
            setParameter ("Filter1 Mode", (float) c.mode);
            page.updateUIFromEngine();
            ASSERT_EQ (box.getNumItems(), 2);
            EXPECT_EQ (box.getItemText (0), c.first);
            EXPECT_EQ (box.getItemText (1), c.second);
            EXPECT_EQ (box.getSelectedId(), odd ? 1 : 2);

            // Noted before picking, since the pick changes the selection.
            const bool alreadySelected = item == box.getSelectedId();
            pick (box, item);
            page.comboBoxChanged (&box); // the change message even where the box sends none
            deliverPending();

            // Picking the other slope steps to the mode's partner, 1 with 2, 3 with 4 and so on;
            // picking the shown one keeps the mode.
            const int expected = alreadySelected ? c.mode : (odd ? c.mode + 1 : c.mode - 1);
            EXPECT_EQ ((int) value ("Filter1 Mode"), expected) << "picked item " << item;
            EXPECT_EQ (box.getSelectedId(), item) << "the chosen slope stays selected under the new mode";
        }
    }
}

TEST_F (FilterPage, DriveAndLoopBoxesShowAndWriteTheirParameters)
{
    EXPECT_EQ (page.driveBox->comboBox.getText(), "Asym1") << "before the first refresh";
    EXPECT_EQ (page.loopBox->comboBox.getText(), "AD - R");

    // Drive value 1 shows Off and 7 shows Asym3.
    for (const auto& [drive, text] : { std::pair { 1.0f, "Off" }, std::pair { 7.0f, "Asym3" } })
    {
        setParameter ("Filter1 Drive", drive);
        page.updateUIFromEngine();
        EXPECT_EQ (page.driveBox->comboBox.getText(), text);
    }

    // Item id 3, shown as Sym2, writes Drive 3.
    pick (page.driveBox->comboBox, 3);
    EXPECT_TRUE (waitForParameter ("Filter1 Drive", 3.0f)) << "Sym2";
    pick (page.loopBox->comboBox, 4);
    EXPECT_TRUE (waitForParameter ("Filter1 Env Loop", 4.0f));

    // Env Slope 1 turns the exp switch on and curves the editor.
    setParameter ("Filter1 Env Slope", 1.0f);
    page.updateUIFromEngine();
    EXPECT_TRUE (page.envelopeEditor().expButton->button.getToggleState());
    EXPECT_TRUE (page.envelopeEditor().envelope.curved);
}
