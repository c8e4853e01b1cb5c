/*
 * Shows an AlertComponent in an asynchronous modal window and passes the modal result to a
 * callback. The close callback holds this launcher only through a weak pointer to `self`, so once
 * the destructor resets it, a later callback stops before touching the launcher.
 */
#include "preset_handling/browser/AlertDialog.h"

#include "rui_components/Palette.h"

AlertDialog::AlertDialog()
    : self (std::make_shared<AlertDialog*> (this))
{
}

AlertDialog::~AlertDialog()
{
    // The window must not outlive the alert it shows, nor call back into us.
    self.reset();
    delete window.getComponent();
}

void AlertDialog::dismiss()
{
    if (auto* w = window.getComponent())
        w->exitModalState (0);
}

void AlertDialog::show (const juce::String& title, AlertComponent& alert, std::function<void (int)> onResult)
{
    // Deleting any window still open keeps at most one window per launcher.
    delete window.getComponent();

    alert.setBounds (alert.getX(), alert.getY(), 322, 165);
    alert.resized();

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = palette::dialogBackground;
    options.content.setNonOwned (&alert);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;

    auto* launched = options.launchAsync();
    window = launched;
    launched->setLookAndFeel (&lookAndFeel);
    launched->setTitleBarHeight (32);

    std::weak_ptr<AlertDialog*> owner = self;
    juce::Component::SafePointer<juce::DialogWindow> shown (launched);

    auto onClosed = [owner, shown, onResult = std::move (onResult)] (int result) {
        if (auto* w = shown.getComponent())
        {
            // The alert is taken out of the window before the window goes, because the caller owns
            // the alert and may show it again.
            w->setContentNonOwned (nullptr, false);
            w->setLookAndFeel (nullptr);
        }

        const auto launcher = owner.lock();

        if (launcher == nullptr)
            return;

        // `window` is cleared only while it still tracks this window, since a later show may
        // already have replaced it.
        if ((*launcher)->window.getComponent() == shown.getComponent())
            (*launcher)->window = nullptr;

        if (onResult)
            onResult (result);
    };

    juce::ModalComponentManager::getInstance()->attachCallback (launched, juce::ModalCallbackFunction::create (std::move (onClosed)));
}
