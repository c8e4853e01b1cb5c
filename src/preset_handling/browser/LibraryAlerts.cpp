#include "preset_handling/browser/LibraryAlerts.h"

LibraryAlerts::LibraryAlerts (KRPresetHandler& presetStore)
    : alert (std::make_unique<AlertComponent> (AlertComponent::okOnly, "Presets", juce::String())),
      store (presetStore)
{
    store.setProblemReporter ([this] (const juce::String& title, const juce::String& message) {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            juce::Logger::writeToLog (title + ": " + message);
            return;
        }

        waiting.add ({ title, message });
        triggerAsyncUpdate();
    });
}

LibraryAlerts::~LibraryAlerts()
{
    store.setProblemReporter ({});
    cancelPendingUpdate();
}

void LibraryAlerts::handleAsyncUpdate()
{
    if (dialog.getWindow() == nullptr)
        showNext();
}

void LibraryAlerts::showNext()
{
    if (waiting.isEmpty())
        return;

    const auto [title, message] = waiting.removeAndReturn (0);
    alert->showButtonsFor (AlertComponent::okOnly);
    alert->messageLabel->setText (message, juce::dontSendNotification);

    // The dialog calls back only while it (a member) and so this exist.
    dialog.show (title, *alert, [this] (int) { showNext(); });
}
