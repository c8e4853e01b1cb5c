/*
 * Tests KRRadioButtonAttachment, which ties one toggle button to one value of a float parameter:
 * the button is on when the rounded parameter value equals its value. The fixture binds three
 * buttons to values 1 to 3 of a 1..10 parameter that starts at 2. A click writes its button's
 * value into the parameter. Parameter changes, on whatever thread they are made, turn the buttons
 * on or off on the message thread without clicking them.
 */
#include "EditorFixture.h"

#include "plugincore/editor/KRRadioButtonAttachment.h"

#include <thread>

using namespace editortest;

namespace
{
/** A selector parameter 1..10 and three option buttons bound to 1, 2 and 3,
    each in a parent of its own (as skinned buttons are), so nothing but the
    parameter makes them exclusive. */
struct RadioGroup : ::testing::Test
{
    RadioGroup()
    {
        for (int value = 1; value <= 3; ++value)
        {
            // Sharing radio group 7 does not link the buttons, because JUCE only groups siblings
            // and each button has its own parent.
            auto& button = *buttons.add (new juce::ToggleButton());
            button.setClickingTogglesState (true);
            button.setRadioGroupId (7);
            parents.add (new juce::Component())->addAndMakeVisible (button);
            attachments.add (new KRRadioButtonAttachment (parameter, button, value));
        }
    }

    juce::Array<bool> states() const
    {
        juce::Array<bool> on;
        for (auto* b : buttons)
            on.add (b->getToggleState());
        return on;
    }

    // Converts through the normalised range so the parameter ends up holding the given value, and
    // notifying the host also reaches the attachments.
    void setParameter (float value) { parameter.setValueNotifyingHost (parameter.convertTo0to1 (value)); }

    // The range is 1 to 10 in steps of 1 with a default of 2, so button 2 is on from the start.
    juce::AudioParameterFloat parameter { "mode", "Mode", { 1.0f, 10.0f, 1.0f }, 2.0f };
    juce::OwnedArray<juce::ToggleButton> buttons;
    juce::OwnedArray<juce::Component> parents;
    juce::OwnedArray<KRRadioButtonAttachment> attachments;
};

struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};
} // namespace

TEST (RadioAttachmentRule, TheRoundedValueMustEqualTheButtonsValueHalvesGoingToEven)
{
    struct Case
    {
        float value;
        int buttonValue;
        bool on;
    };

    // 2.5 rounds to 2 and 3.5 to 4, halves going to even. 0.5 rounds to 0, so it does not match
    // button 1.
    for (const auto& c : { Case { 2.0f, 2, true }, Case { 2.5f, 2, true }, Case { 2.5f, 3, false },
                           Case { 3.5f, 4, true }, Case { 3.49f, 3, true }, Case { 1.51f, 2, true },
                           Case { 0.0f, 0, true }, Case { 0.5f, 1, false } })
    {
        SCOPED_TRACE (juce::String (c.value) + " for " + juce::String (c.buttonValue));
        EXPECT_EQ (KRRadioButtonAttachment::isOnFor (c.value, c.buttonValue), c.on);
    }
}

TEST_F (RadioGroup, ShowsTheCurrentValueFromTheStartAndFollowsEveryChangeWithoutClicking)
{
    ClickCounter counter;
    for (auto* b : buttons)
        b->addListener (&counter);

    EXPECT_EQ (states(), juce::Array<bool> ({ false, true, false }));

    setParameter (3.0f);
    EXPECT_EQ (states(), juce::Array<bool> ({ false, false, true }));

    setParameter (7.0f);
    EXPECT_EQ (states(), juce::Array<bool> ({ false, false, false })) << "a value no button stands for";

    EXPECT_EQ (counter.clicks, 0) << "following the parameter never clicks";
    EXPECT_EQ (attachments[0]->on.load(), false);

    for (auto* b : buttons)
        b->removeListener (&counter);
}

TEST_F (RadioGroup, ClickingAnOptionSelectsItsValueAndTurnsTheOthersOffThroughTheParameter)
{
    buttons[2]->triggerClick();
    testsupport::deliverPending();

    EXPECT_FLOAT_EQ (parameter.get(), 3.0f);
    EXPECT_EQ (states(), juce::Array<bool> ({ false, false, true }));
    EXPECT_TRUE (attachments[2]->on.load());

    // A click on the option that is on keeps it on and writes its value again
    // (here over a value that was changed without telling anyone).
    static_cast<juce::AudioProcessorParameter&> (parameter).setValue (parameter.convertTo0to1 (5.0f));
    buttons[2]->triggerClick();
    testsupport::deliverPending();
    EXPECT_FLOAT_EQ (parameter.get(), 3.0f);
    EXPECT_EQ (states(), juce::Array<bool> ({ false, false, true }));
}

TEST_F (RadioGroup, TurningAButtonOffWritesNothing)
{
    buttons[1]->setClickingTogglesState (true);
    // With group 0 a click toggles the button off. In a radio group, a click on the button that is
    // on would only set it on again.
    buttons[1]->setRadioGroupId (0); // a plain toggle can be clicked off
    buttons[1]->triggerClick();
    testsupport::deliverPending();

    EXPECT_FALSE (buttons[1]->getToggleState());
    EXPECT_FLOAT_EQ (parameter.get(), 2.0f);
}

TEST_F (RadioGroup, AChangeMadeOnAnotherThreadReachesTheButtonsOnlyThroughTheMessageThread)
{
    // Stores the value silently, then notifies by hand on a second thread, as an audio thread
    // would.
    std::thread audio ([this] {
        juce::AudioProcessorParameter& base = parameter;
        base.setValue (parameter.convertTo0to1 (1.0f));
        base.sendValueChangedMessageToListeners (base.getValue());
    });
    audio.join();

    EXPECT_EQ (states(), juce::Array<bool> ({ false, true, false })) << "nothing happens on that thread";
    // The buttons switch to value 1 only once the message loop runs, within the given timeout.
    EXPECT_TRUE (pumpUntil ([this] { return states() == juce::Array<bool> ({ true, false, false }); }, 1000));
}
