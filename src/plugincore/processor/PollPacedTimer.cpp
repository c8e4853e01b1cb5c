#include "plugincore/processor/PollPacedTimer.h"

namespace KRPluginCore
{
PollPacedTimer::PollPacedTimer (juce::Timer& t)
    : timer (t),
      intervalMs (t.getTimerInterval()),
      lastCallMs (juce::Time::getMillisecondCounter())
{
    if (! timer.isTimerRunning())
        return;

    timer.stopTimer();
    polled = std::make_unique<PolledCall> ([this] { callWhenDue(); });
}

PollPacedTimer::~PollPacedTimer()
{
    if (polled == nullptr)
        return;

    polled.reset();
    timer.startTimer (intervalMs);
}

void PollPacedTimer::callWhenDue()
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
