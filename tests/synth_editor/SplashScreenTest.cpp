/*
 * Checks the splash window on a real desktop. The first test opens it with its resources and
 * checks its size, its centring on the primary display's user area, its always-on-top state and
 * its version label, then checks that it closes by itself about two seconds after opening. The
 * second test opens it without its picture and checks that it shrinks to at most one pixel and
 * still closes. Both tests skip when there is no primary display, and both find the window by
 * scanning the desktop's top-level components.
 */
#include "DisplayTestSupport.h"

#include "synth_editor/KRSplashScreen.h"

#include <gtest/gtest.h>

using namespace displaytest;

namespace
{
// Returns the first top-level desktop component that is a splash screen, or null when none is
// open.
KRSplashScreen* openSplash()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* splash = dynamic_cast<KRSplashScreen*> (juce::Desktop::getInstance().getComponent (i)))
            return splash;
    return nullptr;
}
} // namespace

TEST (SplashScreen, ShowsThePictureWithTheVersionOnTopAndGoesAfterTwoSeconds)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    ResourcesFixture resources;
    // Read before show() so that the measured time covers the whole time the window is up,
    // including the checks below.
    const auto start = juce::Time::getMillisecondCounter();
    KRSplashScreen::show();

    auto* splash = openSplash();
    ASSERT_NE (splash, nullptr);
    EXPECT_EQ (KRSplashScreen::countOpen(), 1);
    EXPECT_EQ (splash->getBounds().getCentre(),
               juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());
    EXPECT_EQ (splash->getWidth(), 900);
    EXPECT_EQ (splash->getHeight(), 660);
    EXPECT_TRUE (splash->isAlwaysOnTop());

    auto* label = dynamic_cast<juce::Label*> (splash->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Version 1.0.1+128");
    // The label's bounds are in the splash's own coordinates, so they lie inside the 900 x 660
    // window.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (453, 624, 235, 20));

    // Measured from before it opened: up for its two seconds, and gone soon
    // after (the bound only has to tell "goes" from "stays").
    ASSERT_TRUE (pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 10000)) << "still up after 10 s";
    // The millisecond counter is unsigned, so the bounds below are unsigned literals as well.
    const auto shownFor = juce::Time::getMillisecondCounter() - start;
    EXPECT_GE (shownFor, 2000u);
    EXPECT_LT (shownFor, 6000u);
}

TEST (SplashScreen, WithoutItsPictureIsAnEmptyWindowThatStillGoes)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // The false argument gives resources without the splash picture, so the window has nothing to
    // size itself to.
    ResourcesFixture resources (false);
    KRSplashScreen::show();

    auto* splash = openSplash();
    ASSERT_NE (splash, nullptr);
    // The window system keeps at least one pixel.
    EXPECT_LE (splash->getWidth(), 1);
    EXPECT_LE (splash->getHeight(), 1);
    EXPECT_TRUE (pumpUntil ([] { return KRSplashScreen::countOpen() == 0; }, 3000));
}
