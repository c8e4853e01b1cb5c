/*
 * Tests the envelope editor row: its slope, legato and free switches and a drag of the attack
 * handle must reach a recording listener, and the row's layout must follow rowScale. The fixture
 * gives the editor its design size, then registers the recorder twice and a null listener. The
 * tests expect each action to arrive once, so a repeated or null registration must add no second
 * call. Each click is followed by delivering pending messages, because the switches report through
 * the message loop.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/NewAdsrComp.h"

#include <gtest/gtest.h>

namespace
{
/** Records what the envelope editor reports, in order. */
struct Recorder : NewAdsrComponent::Listener
{
    // The attack time is written with two decimals so the expected event text can match it
    // exactly.
    void onEnvelopDataChange (const EnvelopComp::EnvelopData& data) override { events.add ("data " + juce::String (data.attackTime, 2)); }
    void onEnvelopSlopeChange (int v) override { events.add ("slope " + juce::String (v)); }
    void onEnvelopLegatoStateChange (int v) override { events.add ("legato " + juce::String (v)); }
    void onEnvelopFreeStateChange (int v) override { events.add ("free " + juce::String (v)); }
    juce::StringArray events;
};

struct EnvelopeEditorRow : ::testing::Test
{
    EnvelopeEditorRow()
    {
        adsr.setSize (330, 166);
        adsr.addListener (&recorder);
        // A second registration of the same listener: the single events expected below rely on it
        // adding nothing.
        adsr.addListener (&recorder);
        adsr.addListener (nullptr);
    }

    // The destructor body runs before either member is destroyed. The recorder, declared after
    // adsr, is destroyed first, so it is removed here while both still exist.
    ~EnvelopeEditorRow() override { adsr.removeListener (&recorder); }

    void click (LCDDisplayButton& widget)
    {
        // triggerClick posts its click to the message loop, so nothing reaches the listener until
        // deliverPending runs.
        widget.button.triggerClick();
        displaytest::deliverPending();
    }

    NewAdsrComponent adsr;
    Recorder recorder;
};
} // namespace

TEST_F (EnvelopeEditorRow, TheSlopeSwitchesActAsAPairAndReportEveryChoice)
{
    // As built, EXP is on and the drawing is curved.
    EXPECT_TRUE (adsr.expButton->button.getToggleState());
    EXPECT_TRUE (adsr.envelope.curved);

    click (*adsr.expButton);
    EXPECT_EQ (recorder.events, juce::StringArray ({ "slope 1" })) << "EXP again: reported again, once per listener";
    EXPECT_TRUE (adsr.envelope.curved);

    click (*adsr.linButton);
    // Only the newly chosen LIN reports, so the pair gives one event per click.
    EXPECT_EQ (recorder.events, juce::StringArray ({ "slope 1", "slope 0" })) << "the switched-off EXP reports nothing";
    EXPECT_TRUE (adsr.linButton->button.getToggleState());
    EXPECT_FALSE (adsr.expButton->button.getToggleState());
    EXPECT_FALSE (adsr.envelope.curved);
    EXPECT_EQ (adsr.exponentialSlope, 0);
}

TEST_F (EnvelopeEditorRow, SwitchesAndDragsReachTheListeners)
{
    click (*adsr.legatoButton);
    click (*adsr.freeButton);
    click (*adsr.legatoButton);
    // A 27-pixel drag to the right of the attack handle is expected to end as one data event with
    // attack time 0.50.
    displaytest::dragMouse (adsr.envelope, adsr.envelope.attackPoint, { adsr.envelope.attackPoint + juce::Point<float> (27, 0) });
    EXPECT_EQ (recorder.events, juce::StringArray ({ "legato 1", "free 1", "legato 0", "data 0.50" }));
}

TEST_F (EnvelopeEditorRow, TheRowScalesAndTheDrawingStartsBelowItAtEveryScale)
{
    // At the design size the switch row is 35 pixels high and the drawing takes the remaining 131.
    EXPECT_EQ (adsr.envelope.getBounds(), juce::Rectangle<int> (0, 35, 330, 131)) << "the design size";

    adsr.rowScale = { 1.5f, 1.5f };
    adsr.setSize (495, 249);
    EXPECT_EQ (adsr.legatoLabel->getBounds(), juce::Rectangle<int> (282, 6, 105, 36));
    // At 1.5 the row becomes 35 × 1.5 = 52.5, rounded to 53. The drawing fills the rest: 249 − 53
    // = 196.
    EXPECT_EQ (adsr.envelope.getBounds(), juce::Rectangle<int> (0, 53, 495, 196));

    // At twice the size the handles along the top are still the editor's own.
    adsr.rowScale = { 2.0f, 2.0f };
    adsr.setSize (660, 332);
    adsr.setVisible (true);
    // Five pixels into the drawing, points from x = 10 to 290 must hit the envelope and not a
    // scaled switch overlapping it.
    const auto top = adsr.envelope.getY() + 5;
    for (int x = 10; x < 300; x += 10)
        EXPECT_EQ (adsr.getComponentAt (juce::Point<int> (x, top)), &adsr.envelope) << x;
}
