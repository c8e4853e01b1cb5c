#include <gtest/gtest.h>

#include "standalone_plugin/KRStandaloneFilterApp.h"
#include "support/PumpUntil.h"

#include <type_traits>

// A program that forgot the factory would only find out when the main window
// asks it for the processor; it cannot be built instead.
static_assert (! std::is_default_constructible_v<KRStandaloneFilterApp>);

// Ends the message loop of this test executable, so it lives in one of its
// own and nothing may follow it.

namespace
{
/** Remembers the result a modal component was dismissed with. */
struct ModalResult final : juce::ModalComponentManager::Callback
{
    explicit ModalResult (int& target) : result (target) {}
    void modalStateFinished (int returnValue) override { result = returnValue; }
    int& result;
};
}

TEST (QuitRequest, DismissesOpenModalWindowsAndQuitsAtTheRetry100MsLater)
{
    // JUCE makes an application object only in a standalone program, which
    // its entry point marks by setting the factory; this test is one too.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    // No main window: nothing to save; the factory is never called.
    KRStandaloneFilterApp app ([] { return std::unique_ptr<juce::AudioProcessor>(); });
    auto* messages = juce::MessageManager::getInstance();

    juce::Component dialog;
    int dialogResult = -1;
    dialog.enterModalState (false, new ModalResult (dialogResult));
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    const auto asked = juce::Time::getMillisecondCounter();
    app.systemRequestedQuit();
    EXPECT_FALSE (messages->hasStopMessageBeenSent());
    EXPECT_FALSE (dialog.isCurrentlyModal());

    // The dismissal's callback and the retry both need the message loop; the
    // quit waits for the retry, measured from the request (the timer counts
    // whole milliseconds, hence the slack below 100).
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return dialogResult == 0; }));
    EXPECT_TRUE (testsupport::pumpUntil ([messages] { return messages->hasStopMessageBeenSent(); }, 5000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - asked, 95u) << "quit at once instead of at the retry";
}
