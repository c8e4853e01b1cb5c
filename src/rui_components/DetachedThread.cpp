#include "rui_components/DetachedThread.h"

#include <condition_variable>
#include <mutex>

namespace DetachedThreads
{
namespace
{
struct Count
{
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};

/** Never destroyed: a thread still running when the exit destroys static
    objects must find its count alive. */
Count& count()
{
    static auto* const instance = new Count();
    return *instance;
}
} // namespace

bool waitForAll (Clock::time_point deadline)
{
    auto& c = count();
    std::unique_lock<std::mutex> hold (c.lock);
    return c.changed.wait_until (hold, deadline, [&c] { return c.running == 0; });
}

void started()
{
    auto& c = count();
    const std::lock_guard<std::mutex> hold (c.lock);
    ++c.running;
}

void ended()
{
    auto& c = count();
    {
        const std::lock_guard<std::mutex> hold (c.lock);
        --c.running;
    }
    c.changed.notify_all();
}
} // namespace DetachedThreads
