#pragma once

#include "preset_handling/browser/AlertComponent.h"
#include "rui_components/KRDialogWindowLookAndFeel.h"

#include <functional>

/** Shows the browser's confirmation and message dialogs: an AlertComponent
    that the owner keeps, placed (not owned) in a modal dialog window launched
    asynchronously, centred on the screen, with the dialog look-and-feel, a
    32-pixel title bar, the background 0xFF484848, closed by the escape key
    and not resizable.

    At most one window is open per launcher: showing another deletes the one
    still open. When the window ends, the alert is taken back out of it and
    the result reaches the callback; a launcher that has gone by then (its
    owner was destroyed and took the window with it) calls nothing. Message
    thread only; a display is needed. */
class AlertDialog
{
public:
    AlertDialog();
    ~AlertDialog();

    /** Sizes `alert` 322 x 165 (keeping its position), lays it out and shows
        it in a window titled `title`; `onResult` gets the modal result (1 for
        Ok or Yes, 0 for Cancel, Escape or the close button). */
    void show (const juce::String& title, AlertComponent& alert, std::function<void (int)> onResult);

    /** The open window, or null. */
    juce::DialogWindow* getWindow() const { return window.getComponent(); }

    /** Ends an open window with 0, as its close button does; the callback
        runs later, from the message loop. */
    void dismiss();

    KRDialogWindowLookAndFeel lookAndFeel;

private:
    juce::Component::SafePointer<juce::DialogWindow> window;
    std::shared_ptr<AlertDialog*> self;

    JUCE_DECLARE_NON_COPYABLE (AlertDialog)
};
