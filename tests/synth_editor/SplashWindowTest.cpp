// The splash window on a real screen, pressed through with the real pointer.

#include "DisplayTestSupport.h"

#include "synth_editor/KRSplashScreen.h"

#include <gtest/gtest.h>

// Last: it brings the X headers, whose macros the framework's must not meet.
#include "plugincore/editor/window/RealPointer.h"

using namespace displaytest;

TEST (SplashWindow, APressOnItClicksTheControlBelowAndClosesIt)
{
    editortest::RealPointer pointer;
    if (! pointer.isUsable())
        GTEST_SKIP() << "no display with XTEST";

    ResourcesFixture resources;
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    // The program's window below, a button in the middle of the screen,
    // where the splash shows.
    juce::Component window;
    juce::TextButton button ("below");
    int clicks = 0;
    window.addAndMakeVisible (button);
    window.setBounds (screen);
    button.setBounds (window.getLocalBounds().withSizeKeepingCentre (120, 40));
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&window] { return window.isShowing() && window.getPeer() != nullptr; }));
    pointer.awaitShown (window);

    // Up for as long as the press may take to come on a loaded machine: it
    // must go at the release, not by itself.
    KRSplashScreen::show (600.0);
    ASSERT_EQ (KRSplashScreen::countOpen(), 1);

    // The splash takes the press (it is on top); the button below must
    // still be clicked, and the splash goes when the button is let go.
    auto* splash = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE (dynamic_cast<KRSplashScreen*> (splash), nullptr);
    pointer.awaitShown (*splash);
    ASSERT_TRUE (splash->getScreenBounds().contains (button.getScreenBounds().getCentre()));
    pointer.watch (*splash);

    // The release that clicks the button hides the splash first, in the same
    // handler; its timer deletes it on its next turn, which a loaded machine
    // may put off for a good while.
    const juce::Component::SafePointer<juce::Component> shownSplash (splash);
    bool hiddenAtTheClick = false;
    button.onClick = [&] {
        ++clicks;
        hiddenAtTheClick = shownSplash != nullptr && ! shownSplash->isVisible();
    };

    pointer.moveTo (button.getScreenBounds().getCentre());
    pointer.press();
    pointer.release();

    ASSERT_TRUE (pumpUntil ([&clicks] { return clicks == 1; }, 30000)) << "the press was lost";
    EXPECT_TRUE (hiddenAtTheClick) << "the splash closes at the press";
    EXPECT_TRUE (pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 30000)) << "the splash, hidden, stays open";
}
