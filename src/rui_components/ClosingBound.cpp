/*
 * Keeps a file-wide stack of bound deadlines: each started bound saves the deadline it nests in
 * and restores it when it ends.
 */
#include "rui_components/ClosingBound.h"

#include <algorithm>

namespace
{
/** The deadline of the innermost started bound, if any. */
std::optional<DetachedThreads::Clock::time_point> currentDeadline;
} // namespace

ClosingBound::~ClosingBound()
{
    if (! deadline.has_value())
        return;

    DetachedThreads::waitForAll (*deadline);
    currentDeadline = outerDeadline;
}

void ClosingBound::start (int timeoutMs)
{
    if (deadline.has_value())
        return;

    outerDeadline = currentDeadline;
    // Clamped through limit, so an inner bound never waits past the deadline of its outer one.
    deadline = limit (DetachedThreads::Clock::now() + std::chrono::milliseconds (timeoutMs));
    currentDeadline = deadline;
}

DetachedThreads::Clock::time_point ClosingBound::limit (DetachedThreads::Clock::time_point wanted)
{
    return currentDeadline.has_value() ? std::min (wanted, *currentDeadline) : wanted;
}
