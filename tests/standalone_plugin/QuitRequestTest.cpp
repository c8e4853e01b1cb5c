#include <gtest/gtest.h>

#include "standalone_plugin/KRStandaloneFilterApp.h"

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

    KRStandaloneFilterApp app; // no main window: nothing to save
    auto* messages = juce::MessageManager::getInstance();

    juce::Component dialog;
    int dialogResult = -1;
    dialog.enterModalState (false, new ModalResult (dialogResult));
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    app.systemRequestedQuit();
    EXPECT_FALSE (messages->hasStopMessageBeenSent());
    EXPECT_FALSE (dialog.isCurrentlyModal());

    // The dismissal's callback and the 100 ms retry both need the message loop.
    messages->runDispatchLoopUntil (50);
    EXPECT_EQ (dialogResult, 0);
    EXPECT_FALSE (messages->hasStopMessageBeenSent());

    for (int waited = 0; waited < 2000 && ! messages->hasStopMessageBeenSent(); waited += 10)
        messages->runDispatchLoopUntil (10);

    EXPECT_TRUE (messages->hasStopMessageBeenSent());
}
