#pragma once

#include "preset_handling/browser/AlertDialog.h"
#include "preset_handling/store/KRPresetHandler.h"

/** Tells the player, in the browser's message dialog, what the preset store
    could not do: a save, a favourites change, a preset or a bank deletion
    that was refused or failed on disk, a preset that could not be loaded, a
    favourites or option file or a bank folder that was not read at start-up.

    For its lifetime it is the store's problem reporter, so it first shows
    what the store kept from before it existed. Problems are shown one after
    the other, each once the message loop runs (an editor being built is on
    screen by then); one that is on screen or waiting already is not shown
    again. Without a display they are only logged. Message thread
    only; the store must outlive it. */
class LibraryAlerts : private juce::AsyncUpdater
{
public:
    explicit LibraryAlerts (KRPresetHandler& store);
    ~LibraryAlerts() override;

    /** Problems not yet shown, the one on screen excluded. */
    int getNumWaiting() const { return waiting.size(); }

    AlertDialog dialog;
    std::unique_ptr<AlertComponent> alert;

private:
    void handleAsyncUpdate() override;
    void showNext();

    KRPresetHandler& store;
    juce::Array<std::pair<juce::String, juce::String>> waiting;
    std::pair<juce::String, juce::String> shown;

    JUCE_DECLARE_NON_COPYABLE (LibraryAlerts)
};
