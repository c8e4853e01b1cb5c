#include "plugincore/processor/PollPacedTimer.h"

namespace KRPluginCore
{
PollPacedTimer::PollPacedTimer (juce::Timer& t)
    : timer (t),
      paced (t.isTimerRunning()),
      intervalMs (t.getTimerInterval()),
      lastCallMs (juce::Time::getMillisecondCounter())
{
    if (! paced)
        return;

    timer.stopTimer();
    poll->add (*this);
}

PollPacedTimer::~PollPacedTimer()
{
    if (! paced)
        return;

    poll->remove (*this);
    timer.startTimer (intervalMs);
}

void PollPacedTimer::pollHandOvers()
{
    // Its owner started it again, on its own schedule: take it back.
    if (timer.isTimerRunning())
    {
        intervalMs = timer.getTimerInterval();
        timer.stopTimer();
    }

    const auto now = juce::Time::getMillisecondCounter();
    if (static_cast<int> (now - lastCallMs) < intervalMs - earlyMs)
        return;

    lastCallMs = now;

    // The callback runs as it would on its own schedule, with its timer
    // running (some read their interval to choose the next one).
    timer.startTimer (intervalMs);
    timer.timerCallback();

    if (timer.isTimerRunning())
    {
        intervalMs = timer.getTimerInterval();
        timer.stopTimer();
    }
}
} // namespace KRPluginCore
