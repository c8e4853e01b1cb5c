#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Binds one option button of a radio group to one integer value of a
    parameter: clicking the button on sets the parameter to that value, and
    whenever the parameter changes the button shows on exactly when the
    parameter's value, rounded, equals it. All option buttons of one parameter
    listen to that parameter, so the group is exclusive through it, whatever
    their parents.

    Threads: clicks and the button update run on the message thread. A change
    heard on the message thread updates the button at once; one heard on any
    other thread (a host's or the audio thread's write) only raises an atomic
    flag, which the program's message-thread poll picks up for all
    attachments, so that thread never posts a message, locks or allocates
    here.

    Must not outlive its parameter or its button; the main component deletes
    every attachment before its controls. */
class KRRadioButtonAttachment : public juce::Button::Listener,
                                public juce::AudioProcessorParameter::Listener
{
public:
    /** Listens to both and shows the parameter's current value at once. */
    KRRadioButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, int buttonValue);
    ~KRRadioButtonAttachment() override;

    /** Button turned on: writes the button's value to the parameter and tells
        its listeners (no change gesture). Button turned off: nothing; an
        option is left only by clicking another option. */
    void buttonClicked (juce::Button*) override;

    /** Any thread; see the class comment. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** Message thread: shows the parameter's current value on the button,
        without a click or state notification, so nothing is written back. */
    void handleAsyncUpdate();

    /** Whether an option standing for `buttonValue` is on at `parameterValue`
        (in the parameter's own range): the value rounded to the nearest
        integer, halves to even, equals `buttonValue`. */
    static bool isOnFor (float parameterValue, int buttonValue) noexcept;

    juce::RangedAudioParameter& parameter;
    juce::Button& button;
    const int buttonValue;

    /** Whether the attachment last saw its button on. */
    std::atomic<bool> on { false };

private:
    class Poll;

    std::atomic<bool> updatePending { false };
    juce::SharedResourcePointer<Poll> poll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRRadioButtonAttachment)
};
