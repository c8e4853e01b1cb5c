/*
 * Checks that SIGTERM, SIGINT and SIGHUP each reach the quit callback exactly once, on the message
 * thread. It also checks that once routing stops, further such signals leave the process running.
 */
#include <gtest/gtest.h>

#include "platform/QuitSignals.h"
#include "support/PumpUntil.h"

#include <juce_events/juce_events.h>

#include <csignal>

TEST (QuitSignals, TerminationSignalsBecomeQuitRequestsOnTheMessageThread)
{
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        int requests = 0;
        bool onMessageThread = false;

        platform::routeQuitSignalsToMessageThread ([&] {
            ++requests;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

        ::raise (signalNumber);
        EXPECT_TRUE (testsupport::pumpUntil ([&requests] { return requests > 0; })) << "signal " << signalNumber;
        // Nothing more may be pending, so the count below proves that one signal gave one request.
        ASSERT_TRUE (testsupport::deliverPending()) << "only once";

        EXPECT_EQ (requests, 1) << "signal " << signalNumber;
        EXPECT_TRUE (onMessageThread);

        platform::stopRoutingQuitSignals();
    }
}

TEST (QuitSignals, OnceTheShutDownHasBegunFurtherQuitSignalsCannotEndTheProcess)
{
    // The threadsafe style re-runs the test binary for the child; exit code zero shows that no
    // signal ended it.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            platform::routeQuitSignalsToMessageThread ([] {});
            platform::stopRoutingQuitSignals();

            for (int signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGTERM })
                ::raise (signalNumber);

            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}
