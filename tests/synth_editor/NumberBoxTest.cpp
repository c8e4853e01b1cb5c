/*
 * Tests the number box inside the display widgets. Arrow keys step it by a hundredth of its range,
 * and it keeps every key it is given. A suffix shows after a space and is accepted when typed.
 * Time boxes show and read milliseconds or seconds. bindLikeAParameter gives each box a range and
 * two-decimal text before the checks.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/LCDDisplayNumberBox.h"

#include <gtest/gtest.h>

using namespace displaytest;

namespace
{
/** Counts the change messages a slider sends. */
struct ChangeCounter : juce::Slider::Listener
{
    // Counts every change message, so the test can tell when the asynchronous notification has
    // arrived.
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

/** A number box with the range and text a parameter attachment gives it. */
void bindLikeAParameter (NumberBoxComp& box, double minimum, double maximum, double value)
{
    // An interval of zero leaves steps and typed values unsnapped.
    box.setRange (minimum, maximum, 0.0);
    box.textFromValueFunction = [] (double v) { return juce::String (v, 2); };
    // Set without notification, so the counter starts at zero.
    box.setValue (value, juce::dontSendNotification);
}
} // namespace

TEST (NumberBox, ArrowKeysStepByAHundredthOfTheRangeAndSwallowEveryKey)
{
    LCDDisplayNumberBox widget ("box");
    auto& box = widget.numberBox;
    bindLikeAParameter (box, 0.0, 200.0, 100.0);
    ChangeCounter counter;
    box.addListener (&counter);

    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // The range is 200, so one step is 2: 100 becomes 102.
    EXPECT_DOUBLE_EQ (box.getValue(), 102.0);
    EXPECT_EQ (counter.changes, 0) << "the change message is asynchronous";
    // Runs the message loop until the posted change message arrives.
    pumpUntil ([&] { return counter.changes == 1; });
    EXPECT_EQ (counter.changes, 1);

    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // Two steps down from 102: 102 − 4 = 98.
    EXPECT_DOUBLE_EQ (box.getValue(), 98.0);

    // keyPressed returns true for keys that change nothing, so no key passes on to the parent.
    EXPECT_TRUE (box.keyPressed (juce::KeyPress ('a'))) << "any other key stops at the box too";
    EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_DOUBLE_EQ (box.getValue(), 98.0);

    box.setValue (199.5, juce::dontSendNotification);
    box.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    // 199.5 + 2 = 201.5, held at the maximum of 200.
    EXPECT_DOUBLE_EQ (box.getValue(), 200.0) << "the range still limits the step";
    box.removeListener (&counter);
}

TEST (NumberBox, ASuffixFollowsTheValueTextAfterASpace)
{
    LCDDisplayNumberBox widget ("box");
    bindLikeAParameter (widget.numberBox, -100.0, 100.0, 30.0);
    widget.setSuffix ("%");
    // The two-decimal text, a space, then the suffix.
    EXPECT_EQ (shownText (widget.numberBox), "30.00 %");

    type (widget.numberBox, "45");
    EXPECT_DOUBLE_EQ (widget.numberBox.getValue(), 45.0);
    type (widget.numberBox, "12 %");
    EXPECT_DOUBLE_EQ (widget.numberBox.getValue(), 12.0);
    type (widget.numberBox, "2 s");
    // A unit other than the box's own is unreadable, so the value stays 12 and the field shows it
    // again.
    EXPECT_DOUBLE_EQ (widget.numberBox.getValue(), 12.0) << "a time means nothing to a percentage";
    EXPECT_EQ (shownText (widget.numberBox), "12.00 %") << "the field shows the kept value again";
}

TEST (NumberBox, TimeBoxesShowAndReadMillisecondsAndSeconds)
{
    LCDDisplayTimeNumberBox attack ("attack");
    bindLikeAParameter (attack.numberBox, 5.0, 15000.0, 250.0);
    // Values below a second show in milliseconds.
    EXPECT_EQ (shownText (attack.numberBox), "250.00 ms");

    type (attack.numberBox, "1.5 s");
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 1500.0);
    // 1.5 s is read as 1500 ms and, being above 999, shown in seconds.
    EXPECT_EQ (shownText (attack.numberBox), "1.50 s");

    type (attack.numberBox, "2");
    // A bare number takes the shown unit, seconds, so 2 becomes 2000.
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 2000.0) << "the box showed seconds";

    type (attack.numberBox, "700 ms");
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 700.0);
    type (attack.numberBox, "900");
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 900.0) << "the box showed milliseconds";

    type (attack.numberBox, "soon");
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 900.0);
    type (attack.numberBox, "20 s");
    // 20 s is 20000 ms, held at the maximum of 15000.
    EXPECT_DOUBLE_EQ (attack.numberBox.getValue(), 15000.0) << "limited to the range";

    LCDDisplayTimeNumberBox sustainTime ("sustainTime");
    bindLikeAParameter (sustainTime.numberBox, 0.0, 1000.0, 0.5);
    // This box keeps its value in seconds: 0.5 shows as 500 ms, and typed text is converted back
    // to seconds.
    EXPECT_EQ (shownText (sustainTime.numberBox), "500.00 ms");
    type (sustainTime.numberBox, "1.5 s");
    EXPECT_DOUBLE_EQ (sustainTime.numberBox.getValue(), 1.5);
    type (sustainTime.numberBox, "250 ms");
    EXPECT_DOUBLE_EQ (sustainTime.numberBox.getValue(), 0.25);
    type (sustainTime.numberBox, "300");
    // The box showed milliseconds, so 300 is read as 0.3 s.
    EXPECT_DOUBLE_EQ (sustainTime.numberBox.getValue(), 0.3) << "milliseconds, as the box showed";
}
