#pragma once

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

/** What passes between a skinned control and its loader thread: the frames
    the message thread asks for, one way, and the decoded pictures, the other.
    Each side holds the lock only to add or take a list; neither waits for the
    other's work. */
class PictureHandOver
{
public:
    /** One frame to decode and the file it is read from. */
    struct Frame
    {
        int frame = 0;
        juce::File file;
    };

    /** Frames of one resolution to decode, in the order given. The files are
        resolved by the message thread, so the loader asks nothing of the
        control that made the request. */
    struct Request
    {
        bool twoX = false;
        std::vector<Frame> frames;
    };

    /** One decoded frame; null when its file is missing or unreadable. */
    struct Loaded
    {
        bool twoX = false;
        int frame = 0;
        juce::Image picture;
    };

    /** Queues a request. Message thread. */
    void ask (Request request);

    /** The oldest request not yet taken, or nothing. Loader thread. */
    std::optional<Request> nextRequest();

    /** Hands one decoded frame over. Loader thread. */
    void deliver (Loaded loaded);

    /** Every frame delivered since the last call, in delivery order. Message thread. */
    std::vector<Loaded> takeDelivered();

    /** True while a request waits to be taken. */
    bool hasRequests() const;

private:
    mutable std::mutex lock;
    std::deque<Request> requests;
    std::vector<Loaded> delivered;
};
