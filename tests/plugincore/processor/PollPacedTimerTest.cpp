#include <functional>

#include <gtest/gtest.h>

#include "plugincore/processor/PollPacedTimer.h"

using KRPluginCore::MessageThreadPoll;
using KRPluginCore::PollPacedTimer;

namespace
{
struct CountingTimer : juce::Timer
{
    void timerCallback() override
    {
        ++calls;
        if (whenCalled)
            whenCalled();
    }

    int calls = 0;
    std::function<void()> whenCalled;
};

/** One frame of a 60 Hz screen (at least 16 ms after the last), without
    running the message loop: whatever is called, the frames called it. */
void frame()
{
    juce::SharedResourcePointer<MessageThreadPoll> poll;
    juce::Thread::sleep (16);
    poll->pollFromFrame();
}

/** Frames for `ms` milliseconds. */
void framesFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (ms);

    while (juce::Time::getMillisecondCounter() < end)
        frame();
}

/** `count` frames, however long a loaded machine takes for them. */
void frames (int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}
} // namespace

TEST (PollPacedTimer, CallsARunningTimerFromTheFramesAtTheIntervalItAsksFor)
{
    CountingTimer timer;
    timer.startTimer (100);

    {
        PollPacedTimer paced (timer);
        EXPECT_FALSE (timer.isTimerRunning()) << "its own schedule is off";

        framesFor (450);
        EXPECT_GE (timer.calls, 2);
        EXPECT_LE (timer.calls, 5) << "not at every frame";

        // A callback runs with its timer running, and may ask for its next
        // interval by starting it again.
        auto asked = 100;
        timer.whenCalled = [&] {
            EXPECT_EQ (timer.getTimerInterval(), asked);
            asked = 20;
            timer.startTimer (asked);
        };
        framesFor (120);
        const auto callsAtTwentyMs = timer.calls;
        frames (10);
        EXPECT_EQ (timer.calls - callsAtTwentyMs, 10) << "every frame once 20 ms are asked for";
        EXPECT_FALSE (timer.isTimerRunning());
    }

    EXPECT_TRUE (timer.isTimerRunning()) << "given back when the pacing ends";
    EXPECT_EQ (timer.getTimerInterval(), 20);
}

TEST (PollPacedTimer, TakesBackATimerItsOwnerStartsAgain)
{
    CountingTimer timer;
    timer.startTimer (100);
    PollPacedTimer paced (timer);

    timer.startTimer (30);
    framesFor (20);
    EXPECT_FALSE (timer.isTimerRunning());

    frames (12);
    EXPECT_GE (timer.calls, 5) << "every other frame, at the interval its owner asked for";
}

TEST (PollPacedTimer, LeavesATimerThatIsNotRunningAlone)
{
    CountingTimer timer;

    {
        PollPacedTimer paced (timer);
        framesFor (150);
    }

    EXPECT_EQ (timer.calls, 0);
    EXPECT_FALSE (timer.isTimerRunning());
}
