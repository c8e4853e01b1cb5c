#include "plugincore/editor/KRRadioButtonAttachment.h"

#include "plugincore/processor/MessageThreadPoll.h"

#include <algorithm>
#include <cmath>
#include <vector>

/** Every attachment of the program as one client of the message-thread poll:
    a panel has dozens of option buttons, and a timer each would wake the
    message thread for each of them, all the time the editor is open. Shared
    by the attachments, so it exists (and is polled) only while one does. */
class KRRadioButtonAttachment::Poll final
{
public:
    void add (KRRadioButtonAttachment& attachment) { attachments.push_back (&attachment); }

    void remove (KRRadioButtonAttachment& attachment)
    {
        attachments.erase (std::remove (attachments.begin(), attachments.end(), &attachment), attachments.end());
    }

private:
    void updatePendingButtons()
    {
        for (auto* attachment : attachments)
            if (attachment->updatePending.exchange (false))
                attachment->handleAsyncUpdate();
    }

    std::vector<KRRadioButtonAttachment*> attachments;
    KRPluginCore::PolledCall polled { [this] { updatePendingButtons(); } };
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
