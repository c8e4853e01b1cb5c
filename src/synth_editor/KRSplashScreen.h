#pragma once

#include "rui_components/KRLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window that greets the player while the first editor of a processor
    opens: the picture "Images/Splash.png" of the resources folder with the
    version written on it, always on top, centred on the main screen.

    It belongs to nobody: `show` puts a new one on the desktop, and it deletes
    itself 2 seconds later (or after `secondsShown`) from its own timer (or at shut-down, when it is
    still open). A press on it is not lost: it goes on to the control of the
    program's window under the pointer, and the splash closes when the
    button is let go. A missing picture gives a window of no size that goes
    the same way. Message thread only. */
class KRSplashScreen : public juce::Component,
                       private juce::Timer,
                       private juce::DeletedAtShutdown
{
public:
    /** Makes and shows a splash window; it owns itself. Nothing happens
        without a screen to show it on. */
    static void show (double secondsShown = 2.0);

    ~KRSplashScreen() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** How many splash windows are open now (each deletes itself). */
    static int countOpen();

private:
    KRSplashScreen (const juce::Image& picture, double secondsShown);

    /** Deletes the window once `minimumVisibleTime` has passed or the desktop
        has counted more clicks than `clickCountToDelete` (never: that is the
        largest int). The timer stops first; nothing is touched after. */
    void timerCallback() override;

    /** The deepest component at `screenPosition` of the topmost other
        visible window of the program there, or null. */
    juce::Component* componentBelow (juce::Point<int> screenPosition) const;

    juce::Image backgroundImage;
    juce::Component::SafePointer<juce::Component> pressTarget;
    juce::int64 creationTime = 0;
    double minimumVisibleTime = 2.0;
    int clickCountToDelete = 0;
    KRLabel versionLabel { {}, {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRSplashScreen)
};
