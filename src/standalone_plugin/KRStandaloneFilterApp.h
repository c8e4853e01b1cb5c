#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/StandaloneSettings.h"

#include <memory>

/** The standalone program's application object ("Velmora", version
    "1.0.1+128", one instance at a time).

    It marks the process as the standalone plug-in wrapper, configures the user
    settings file, builds and shows the main window, answers quit requests (the
    desktop's, and SIGTERM/SIGINT/SIGHUP, which take the same path) with a save
    of the processor state, and writes the settings at shut-down.

    Every operation runs on the message thread.
*/
class KRStandaloneFilterApp : public juce::JUCEApplication
{
public:
    KRStandaloneFilterApp();
    ~KRStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** Saves the processor state, then quits; while modal windows are open it
        dismisses them (result 0) and asks again 100 ms later. */
    void systemRequestedQuit() override;

    /** A new, not yet visible main window on the user settings. */
    virtual std::unique_ptr<KRStandaloneFilterWindow> createWindow();

private:
    std::unique_ptr<standalone::StandaloneSettings> appProperties;
    std::unique_ptr<KRStandaloneFilterWindow> mainWindow;
};
