/*
 * Two lists share one mutex. Requests leave first in, first out, and delivered frames are swapped
 * out all at once.
 */
#include "rui_components/PictureHandOver.h"

void PictureHandOver::ask (Request request)
{
    const std::scoped_lock sl (lock);
    requests.push_back (std::move (request));
}

std::optional<PictureHandOver::Request> PictureHandOver::nextRequest()
{
    const std::scoped_lock sl (lock);

    if (requests.empty())
        return std::nullopt;

    // Moved out before pop_front, which destroys the front element.
    auto next = std::move (requests.front());
    requests.pop_front();
    return next;
}

void PictureHandOver::deliver (Loaded loaded)
{
    const std::scoped_lock sl (lock);
    delivered.push_back (std::move (loaded));
}

std::vector<PictureHandOver::Loaded> PictureHandOver::takeDelivered()
{
    std::vector<Loaded> taken;
    const std::scoped_lock sl (lock);
    // The swap empties delivered and hands every frame over in one step, without copying any
    // picture under the lock.
    taken.swap (delivered);
    return taken;
}

bool PictureHandOver::hasRequests() const
{
    const std::scoped_lock sl (lock);
    return ! requests.empty();
}
