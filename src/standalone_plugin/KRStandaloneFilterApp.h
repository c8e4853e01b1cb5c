#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone_plugin/QueuedXEventsPoll.h"
#include "platform/SingleInstanceLock.h"
#include "standalone_plugin/KRStandaloneFilterWindow.h"
#include "standalone_plugin/StandaloneSettings.h"

#include <functional>
#include <memory>

/** The standalone program's application object ("Velmora", version
    "1.0.1+128", one instance per user at a time).

    It marks the process as the standalone plug-in wrapper, configures the user
    settings file, refuses to start (status 1, with a line on the terminal)
    without a display or while the user's Velmora already runs, builds and
    shows the main window (with the X events that the framework's own calls
    read early handed on at once, see `QueuedXEventsPoll`),
    says on the terminal which audio device it opened (and, while the
    program runs, that it went away and which plays once it is back),
    answers quit requests
    (the desktop's, and SIGTERM/SIGINT/SIGHUP, which take the same path) with
    a save of the processor state, and writes the settings at shut-down; quit
    signals that arrive once the shut-down has begun are ignored, so they
    cannot cut the save short.

    Every operation runs on the message thread.
*/
class KRStandaloneFilterApp : public juce::JUCEApplication
{
public:
    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;
    using KeyHeldOnScreen = std::function<bool (juce::AudioProcessor&, int note)>;

    /** @param createProcessor    makes the processor the main window's holder
                                  runs (the program's: the synth with its
                                  editor, see standalone/ProcessorFactory.h).
                                  Required: the main window cannot be made
                                  without it.
        @param isKeyHeldOnScreen  whether that processor's on-screen keys hold
                                  a note's key (see the holder's Services). */
    explicit KRStandaloneFilterApp (ProcessorFactory createProcessor, KeyHeldOnScreen isKeyHeldOnScreen = {});
    ~KRStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** One instance per user, kept by the per-user lock taken in
        `initialise`. The framework's own guard is switched off: on Linux it
        locks a file in the machine-wide temporary folder, so one user's
        Velmora would keep every other user's from starting. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** Saves the processor state, then quits; while modal windows are open it
        dismisses them (result 0) and asks again 100 ms later. */
    void systemRequestedQuit() override;

    /** A new, not yet visible main window on the user settings. */
    virtual std::unique_ptr<KRStandaloneFilterWindow> createWindow();

private:
    /** Says why on the terminal and ends the program with status 1, before
        any window, device or settings file is touched. */
    void refuseToStart (const juce::String& reason);

    /** Says on the terminal what the device record says: at the start,
        what plays and, when there is a notice, why nothing plays or what
        plays in place of the chosen device; then each new notice, and once
        the notice is gone, which device plays now. */
    struct AudioNoticeOnTerminal final : private standalone::DeviceKeeper::Listener
    {
        explicit AudioNoticeOnTerminal (standalone::DeviceKeeper& keeper);
        ~AudioNoticeOnTerminal() override;

    private:
        void deviceStateChanged (const standalone::DeviceState& now, const standalone::DeviceState& before) override;

        standalone::DeviceKeeper& keeper;
    };

    ProcessorFactory processorFactory;
    KeyHeldOnScreen keyHeldOnScreen;
    std::unique_ptr<platform::SingleInstanceLock> instanceLock;
    std::unique_ptr<QueuedXEventsPoll> queuedXEvents;
    std::unique_ptr<standalone::StandaloneSettings> appProperties;
    std::unique_ptr<KRStandaloneFilterWindow> mainWindow;
    std::unique_ptr<AudioNoticeOnTerminal> audioNoticeOnTerminal;
};
