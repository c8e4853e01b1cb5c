#include <gtest/gtest.h>

#include "handover/BoundedQueue.h"

#include <vector>

// pushUnlessPreviousWaitsLast skips an item only while the previous one
// pushed through it is still the newest waiting, and compares nothing: a
// different item is skipped all the same. Once the previous item was taken,
// or another item waits behind it, the next one is queued.
TEST (BoundedQueue, PushUnlessPreviousWaitsLastSkipsAnyItemOnlyWhileThePreviousWaitsLast)
{
    enum class Between
    {
        nothing,
        previousTaken,
        itemPushedBehind
    };

    struct Case
    {
        const char* name;
        Between between;
        std::vector<int> left; ///< what the consumer takes at the end
    };

    for (const auto& c : { Case { "the previous waits last", Between::nothing, { 1 } },
                           Case { "the previous was taken", Between::previousTaken, { 2 } },
                           Case { "another item waits behind it", Between::itemPushedBehind, { 1, 7, 2 } } })
    {
        handover::BoundedQueue<int, 4> queue;
        ASSERT_TRUE (queue.pushUnlessPreviousWaitsLast (1));

        int item = 0;
        if (c.between == Between::previousTaken)
        {
            ASSERT_TRUE (queue.pop (item));
        }
        if (c.between == Between::itemPushedBehind)
        {
            ASSERT_TRUE (queue.push (7));
        }

        EXPECT_TRUE (queue.pushUnlessPreviousWaitsLast (2)) << c.name;

        std::vector<int> left;
        while (queue.pop (item))
            left.push_back (item);
        EXPECT_EQ (left, c.left) << c.name;
    }
}
