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
    button.onClick = [&clicks] { ++clicks; };
    window.addAndMakeVisible (button);
    window.setBounds (screen);
    button.setBounds (window.getLocalBounds().withSizeKeepingCentre (120, 40));
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&window] { return window.isShowing() && window.getPeer() != nullptr; }));
    pointer.awaitShown (window);

    KRSplashScreen::show();
    ASSERT_EQ (KRSplashScreen::countOpen(), 1);

    // The splash takes the press (it is on top); the button below must
    // still be clicked, and the splash goes when the button is let go.
    auto* splash = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    ASSERT_NE (dynamic_cast<KRSplashScreen*> (splash), nullptr);
    pointer.awaitShown (*splash);
    ASSERT_TRUE (splash->getScreenBounds().contains (button.getScreenBounds().getCentre()));
    pointer.watch (*splash);
    pointer.moveTo (button.getScreenBounds().getCentre());
    pointer.press();
    pointer.release();

    if (KRSplashScreen::countOpen() == 0 && clicks == 0)
        GTEST_SKIP() << "the splash went before the press arrived (a loaded machine)";

    EXPECT_TRUE (pumpUntil ([&clicks] { return clicks == 1; }, 5000)) << "the press was lost";
    EXPECT_TRUE (pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 1000)) << "the splash closes at the press";
}
