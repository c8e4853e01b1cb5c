#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace KRPluginCore
{
/** The program's one message-thread poll for what other threads hand over
    through atomics and lock-free queues (the audio thread may not post a
    message, so someone has to look). Every client is asked every 10 ms.

    An open window already wakes the message thread for each of its frames.
    While such frames call `pollFromFrame`, the clients are asked inside that
    wake-up and the poll's own timer keeps still, so the poll adds no wake-up
    of its own; once the frames stop (the window closed, or it was never on a
    screen), the timer takes over again within `framesStoppedMs`.

    Shared by all its users through `juce::SharedResourcePointer`; message
    thread only. A client may remove itself, or another, while it is asked
    (the one after it may then miss that round). */
class MessageThreadPoll final : private juce::Timer
{
public:
    struct Client
    {
        virtual ~Client() = default;

        /** Picks up what other threads handed over since the last call. */
        virtual void pollHandOvers() = 0;
    };

    static constexpr int intervalMs = 10;
    static constexpr int framesStoppedMs = 100;

    MessageThreadPoll() = default;
    ~MessageThreadPoll() override;

    /** The timer runs while there is a client. */
    void add (Client& client);
    void remove (Client& client);

    /** Asks every client now and holds the timer off for `framesStoppedMs`.
        Meant for a window's frame callback. */
    void pollFromFrame();

    /** Whether the poll's own timer is due at its normal interval (no frames
        came lately); for tests. */
    bool isTimerPolling() const { return isTimerRunning() && getTimerInterval() == intervalMs; }

private:
    void timerCallback() override;
    void askClients();

    std::vector<Client*> clients;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoll)
};

/** A client of the program's shared `MessageThreadPoll` for as long as it
    lives: `call` runs at every round of the poll. Message thread only. */
class PolledCall final : private MessageThreadPoll::Client
{
public:
    explicit PolledCall (std::function<void()> call) : onPoll (std::move (call)) { poll->add (*this); }
    ~PolledCall() override { poll->remove (*this); }

private:
    void pollHandOvers() override { onPoll(); }

    std::function<void()> onPoll;
    juce::SharedResourcePointer<MessageThreadPoll> poll;

    JUCE_DECLARE_NON_COPYABLE (PolledCall)
};
} // namespace KRPluginCore
