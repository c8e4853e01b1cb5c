/*
 * Creates a splash window that owns itself, passes presses on it to the program window beneath,
 * and deletes itself from its timer. `show` checks for a screen and hands a lazily decoded picture
 * to the private constructor, which sizes and places the window and starts a 50 ms timer. The
 * mouse handlers route one press, its drags and its release to a single target held as a
 * SafePointer. The release sets the minimum time to zero, so the next timer turn deletes the
 * window.
 */
#include "synth_editor/KRSplashScreen.h"

#include "VelmoraVersion.h"
#include "folders/PluginUtilis.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/Palette.h"

#include <climits>

void KRSplashScreen::show (double secondsShown)
{
    // The constructor dereferences the primary display, so this check has to come before it.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    const auto file = PluginUtilis::Singleton::getInstance().getResourcesDirectory().getChildFile ("Images/Splash.png");
    // Its size places the window now; its pixels are decoded when it is
    // first painted, which the message loop does once the program is up.
    new KRSplashScreen (LazyPicture::whenUsed (file, false), secondsShown);
}

KRSplashScreen::KRSplashScreen (const juce::Image& picture, double secondsShown)
    : backgroundImage (picture)
{
    // The window is opaque only for a valid picture with no alpha; otherwise it may show what lies
    // behind it.
    setOpaque (backgroundImage.isValid() && ! backgroundImage.hasAlphaChannel());
    clickCountToDelete = juce::Desktop::getInstance().getMouseButtonClickCounter();
    creationTime = juce::Time::currentTimeMillis();

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // The window is never larger than the main screen's user area, and a missing picture gives 0 x
    // 0.
    const auto w = juce::jmin (backgroundImage.getWidth(), screen.getWidth());
    const auto h = juce::jmin (backgroundImage.getHeight(), screen.getHeight());

    addAndMakeVisible (versionLabel);
    versionLabel.setBounds (0, 0, w, h);
    versionLabel.setJustificationType (juce::Justification::centred);

    setAlwaysOnTop (true);
    setVisible (true);
    centreWithSize (w, h);
    addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    toFront (false);

    versionLabel.setText (juce::String ("Version ") + VELMORA_VERSION_STRING, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, palette::splashVersion);
    versionLabel.setBounds (453, 624, 235, 20);

    clickCountToDelete = INT_MAX;
    minimumVisibleTime = secondsShown;
    // The timer is checked every 50 ms, so the window can outlive its time by up to one tick.
    startTimer (50);
}

KRSplashScreen::~KRSplashScreen()
{
    stopTimer();
}

int KRSplashScreen::countOpen()
{
    int open = 0;

    // Every desktop window is checked, so a splash that a release has hidden but not yet deleted
    // still counts as open.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (dynamic_cast<KRSplashScreen*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
            ++open;

    return open;
}

void KRSplashScreen::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

juce::Component* KRSplashScreen::componentBelow (juce::Point<int> screenPosition) const
{
    auto& desktop = juce::Desktop::getInstance();

    // Walks from the last desktop component backwards, skipping this window and any hidden window
    // or window that misses the point.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* window = desktop.getComponent (i);

        if (window == this || ! window->isVisible() || ! window->getScreenBounds().contains (screenPosition))
            continue;

        return window->getComponentAt (window->getLocalPoint (nullptr, screenPosition));
    }

    return nullptr;
}

void KRSplashScreen::mouseDown (const juce::MouseEvent& e)
{
    // The splash may cover the program's window (a small screen, a slow
    // start): the press is meant for what lies below it.
    pressTarget = componentBelow (e.getScreenPosition());

    if (auto* target = pressTarget.getComponent())
        target->mouseDown (e.getEventRelativeTo (target));
}

void KRSplashScreen::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* target = pressTarget.getComponent())
        target->mouseDrag (e.getEventRelativeTo (target));
}

void KRSplashScreen::mouseUp (const juce::MouseEvent& e)
{
    // Gone at once, deleted by the timer's next turn (not inside its own
    // mouse handler).
    setVisible (false);
    // Zero makes the due time equal to the creation time, which has already passed.
    minimumVisibleTime = 0.0;

    if (auto* target = pressTarget.getComponent())
        target->mouseUp (e.getEventRelativeTo (target));

    pressTarget = nullptr;
}

void KRSplashScreen::timerCallback()
{
    // Example: a window created at t ms with 2 seconds is due at t + 2000 and goes on the first
    // tick after that.
    const auto due = creationTime + (juce::int64) (minimumVisibleTime * 1000.0);

    if (juce::Time::currentTimeMillis() > due
        || juce::Desktop::getInstance().getMouseButtonClickCounter() > clickCountToDelete)
    {
        stopTimer();
        // Nothing may touch members after this line, and the callback returns straight away.
        delete this;
    }
}
