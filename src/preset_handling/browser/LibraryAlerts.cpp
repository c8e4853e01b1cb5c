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

        // One press can ask twice for what fails once (a row is loaded as it
        // is selected and again as it is clicked): the player hears it once.
        const std::pair problem { title, message };

        if ((dialog.getWindow() != nullptr && problem == shown) || waiting.contains (problem))
            return;

        waiting.add (problem);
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

    shown = waiting.removeAndReturn (0);
    const auto& [title, message] = shown;
    alert->showButtonsFor (AlertComponent::okOnly);
    alert->messageLabel->setText (message, juce::dontSendNotification);

    // The dialog calls back only while it (a member) and so this exist.
    dialog.show (title, *alert, [this] (int) { showNext(); });
}
