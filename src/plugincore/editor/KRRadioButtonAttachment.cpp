#include "plugincore/editor/KRRadioButtonAttachment.h"

#include <cmath>

namespace
{
// How soon a change made off the message thread shows on the button.
constexpr int pollIntervalMs = 30;
} // namespace

KRRadioButtonAttachment::KRRadioButtonAttachment (juce::RangedAudioParameter& p, juce::Button& b, int value)
    : parameter (p),
      button (b),
      buttonValue (value)
{
    parameter.addListener (this);
    button.addListener (this);
    handleAsyncUpdate();
    startTimer (pollIntervalMs);
}

KRRadioButtonAttachment::~KRRadioButtonAttachment()
{
    stopTimer();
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

void KRRadioButtonAttachment::timerCallback()
{
    if (updatePending.exchange (false))
        handleAsyncUpdate();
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
