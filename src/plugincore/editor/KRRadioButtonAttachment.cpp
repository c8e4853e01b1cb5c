#include "plugincore/editor/KRRadioButtonAttachment.h"

#include <algorithm>
#include <cmath>
#include <vector>

/** One message-thread timer for every attachment of the program: a panel has
    dozens of option buttons, and a timer each would wake the message thread
    for each of them, all the time the editor is open. Runs only while an
    attachment exists. */
class KRRadioButtonAttachment::Poll final : private juce::Timer
{
public:
    ~Poll() override { stopTimer(); }

    void add (KRRadioButtonAttachment& attachment)
    {
        attachments.push_back (&attachment);
        if (! isTimerRunning())
            startTimer (intervalMs);
    }

    void remove (KRRadioButtonAttachment& attachment)
    {
        attachments.erase (std::remove (attachments.begin(), attachments.end(), &attachment), attachments.end());
        if (attachments.empty())
            stopTimer();
    }

private:
    // How soon a change made off the message thread shows on the button.
    static constexpr int intervalMs = 30;

    void timerCallback() override
    {
        for (auto* attachment : attachments)
            if (attachment->updatePending.exchange (false))
                attachment->handleAsyncUpdate();
    }

    std::vector<KRRadioButtonAttachment*> attachments;
};

KRRadioButtonAttachment::KRRadioButtonAttachment (juce::RangedAudioParameter& p, juce::Button& b, int value)
    : parameter (p),
      button (b),
      buttonValue (value)
{
    parameter.addListener (this);
    button.addListener (this);
    handleAsyncUpdate();
    poll->add (*this);
}

KRRadioButtonAttachment::~KRRadioButtonAttachment()
{
    poll->remove (*this);
    parameter.removeListener (this);
    button.removeListener (this);
}

void KRRadioButtonAttachment::buttonClicked (juce::Button*)
{
    if (! button.getToggleState())
        return;

    on = true;
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) buttonValue));
}

void KRRadioButtonAttachment::parameterValueChanged (int, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        updatePending = true;
}

void KRRadioButtonAttachment::handleAsyncUpdate()
{
    const auto shouldBeOn = isOnFor (parameter.convertFrom0to1 (parameter.getValue()), buttonValue);
    on = shouldBeOn;
    button.setToggleState (shouldBeOn, juce::dontSendNotification);
}

bool KRRadioButtonAttachment::isOnFor (float parameterValue, int value) noexcept
{
    // std::nearbyint rounds halves to even in the default rounding mode.
    return (int) std::nearbyint (parameterValue) == value;
}
