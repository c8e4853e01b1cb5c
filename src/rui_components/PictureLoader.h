#pragma once

#include "rui_components/PictureHandOver.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A skinned control's loader thread: decodes the files the message thread
    asks for and hands the pictures back through a PictureHandOver.

    The thread touches nothing but state it shares with this object (the
    hand-over and its own stop flag): every request carries its files, so the
    thread never calls back into the control. That is also why waiting for it
    can have a bound: a thread still inside a decode when the wait runs out
    (a file on storage that does not answer) is left to end on its own, its
    pictures going nowhere, and the control may be destroyed meanwhile.

    Every member is message-thread only. */
class PictureLoader
{
public:
    /** @param threadName  the name the thread runs under (the control's). */
    explicit PictureLoader (juce::String threadName);
    ~PictureLoader();

    /** How long stop() waits by default: far longer than any skin picture
        takes to decode, short enough that closing an editor never hangs. */
    static constexpr int defaultStopTimeoutMs = 3000;

    /** Queues a request; start() serves it. */
    void ask (PictureHandOver::Request request);

    /** True while a request waits to be taken by the thread. */
    bool hasRequests() const;

    /** Every frame delivered since the last call, in delivery order. */
    std::vector<PictureHandOver::Loaded> takeDelivered();

    /** Starts the thread unless one runs. It serves requests until none is
        left or it is asked to stop. */
    void start();

    /** True while a thread started here has not ended. */
    bool isRunning() const;

    /** Asks the thread to stop after the frame it is decoding and waits at
        most `timeoutMs` for it, less when a closing window's bound ends
        sooner (see ClosingBound). Returns false when it had not ended by
        then: it is let go of, and what it delivers from now on is dropped. */
    bool stop (int timeoutMs = defaultStopTimeoutMs);

    /** The name the thread runs under. */
    const juce::String& getThreadName() const noexcept { return name; }

private:
    struct Run;

    static void serve (PictureHandOver& handOver, Run& run);

    juce::String name;
    std::shared_ptr<PictureHandOver> handOver;
    std::shared_ptr<Run> run;

    JUCE_DECLARE_NON_COPYABLE (PictureLoader)
};
