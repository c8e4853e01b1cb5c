/*
 * Checks the two ways MessageThreadPoll asks its clients. A timer runs only while clients are
 * registered. pollFromFrame asks at once and holds the timer off until frames stop coming.
 * pumpUntil runs the message loop so the timer can fire.
 */
#include <functional>

#include <gtest/gtest.h>

#include "plugincore/processor/MessageThreadPoll.h"
#include "support/PumpUntil.h"

using KRPluginCore::MessageThreadPoll;
using testsupport::pumpUntil;

namespace
{
// Counts its polls and can run whenAsked inside a poll, which the last test uses to remove a
// client during a round.
struct CountingClient : MessageThreadPoll::Client
{
    void pollHandOvers() override
    {
        ++asked;
        if (whenAsked)
            whenAsked();
    }

    int asked = 0;
    std::function<void()> whenAsked;
};
} // namespace

TEST (MessageThreadPoll, ItsTimerAsksEveryClientWhileAnyIsLeft)
{
    MessageThreadPoll poll;
    CountingClient first, second;
    poll.add (first);
    poll.add (second);
    EXPECT_TRUE (poll.isTimerPolling());

    ASSERT_TRUE (pumpUntil ([&] { return first.asked >= 3 && second.asked >= 3; }));

    poll.remove (first);
    const auto firstAsked = first.asked, secondAsked = second.asked;
    ASSERT_TRUE (pumpUntil ([&] { return second.asked >= secondAsked + 2; }));
    // A removed client is not asked again while the remaining one keeps being polled.
    EXPECT_EQ (first.asked, firstAsked);

    poll.remove (second);
    EXPECT_FALSE (poll.isTimerPolling()) << "no client, no timer";
}

TEST (MessageThreadPoll, FramesAskAtOnceAndTheTimerTakesOverWhenTheyStop)
{
    MessageThreadPoll poll;
    CountingClient client;
    poll.add (client);

    poll.pollFromFrame();
    EXPECT_EQ (client.asked, 1);
    EXPECT_FALSE (poll.isTimerPolling()) << "held off while frames come";

    // Waits longer here, because the timer only takes over after frames have stopped for a while.
    ASSERT_TRUE (pumpUntil ([&] { return poll.isTimerPolling(); }, 2000)) << "no frame came for a while";
    const auto asked = client.asked;
    EXPECT_GE (asked, 2);
    ASSERT_TRUE (pumpUntil ([&] { return client.asked >= asked + 2; }));
}

TEST (MessageThreadPoll, AClientMayLeaveWhileItIsAsked)
{
    MessageThreadPoll poll;
    CountingClient leaving, staying;
    leaving.whenAsked = [&] { poll.remove (leaving); };
    poll.add (leaving);
    poll.add (staying);

    poll.pollFromFrame();
    poll.pollFromFrame();
    EXPECT_EQ (leaving.asked, 1);
    // The client that removes itself during a round may cost the other client one round, so two
    // frames need only give it one poll.
    EXPECT_GE (staying.asked, 1) << "at most one round missed";
}
