/*
 * Runs the standalone program from start to exit. The constructor marks the process as the
 * standalone wrapper and opens the settings. initialise checks for a display and the per-user
 * lock, then creates the X event poll, the window and the terminal notice; shutdown undoes them
 * and writes the settings last. Desktop and signal quit requests both reach systemRequestedQuit,
 * which saves the processor state and stops the dispatch loop once no modal window is left. The
 * notice follows the device keeper inside the window's holder, so it is always destroyed before
 * the window.
 */
#include "standalone_plugin/KRStandaloneFilterApp.h"

#include "rui_components/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "VelmoraVersion.h"
#include "platform/GraphicalSession.h"
#include "platform/QuitSignals.h"

#include <iostream>

KRStandaloneFilterApp::KRStandaloneFilterApp (ProcessorFactory createProcessor, KeyHeldOnScreen isKeyHeldOnScreen)
    : processorFactory (std::move (createProcessor)),
      keyHeldOnScreen (std::move (isKeyHeldOnScreen))
{
    // Before any window or processor exists: the host object answers
    // getInstance() only in a process marked as the standalone wrapper.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    appProperties = std::make_unique<standalone::StandaloneSettings> (getApplicationName(), getApplicationVersion());
}

KRStandaloneFilterApp::~KRStandaloneFilterApp()
{
    audioNoticeOnTerminal = nullptr;
    mainWindow = nullptr;
}

const juce::String KRStandaloneFilterApp::getApplicationName()
{
    return VELMORA_PRODUCT_NAME;
}

const juce::String KRStandaloneFilterApp::getApplicationVersion()
{
    return VELMORA_VERSION_STRING;
}

void KRStandaloneFilterApp::initialise (const juce::String&)
{
    // An empty string means a window can be shown. On refusal initialise returns with no window,
    // which is why systemRequestedQuit checks mainWindow for null.
    if (const auto problem = platform::whyNoWindowCanBeShown(); problem.isNotEmpty())
        return refuseToStart ("Velmora needs a graphical session and cannot start: " + problem);

    // Kept as a member, so the lock is held for the program's whole lifetime.
    instanceLock = std::make_unique<platform::SingleInstanceLock> (getApplicationName());

    if (instanceLock->isHeldElsewhere())
        return refuseToStart ("Velmora is already running: use the window that is open (one Velmora runs per user).");

    // A terminal's Ctrl-C or the session's SIGTERM is a quit request like any
    // other, so the state is saved on that path too.
    platform::routeQuitSignalsToMessageThread ([this] { systemRequestedQuit(); });

    // Before the first window: no press on it may wait in Xlib's queue.
    queuedXEvents = std::make_unique<QueuedXEventsPoll>();

    mainWindow = createWindow();
    mainWindow->setVisible (true);

    auto* holder = mainWindow->getPluginHolder();
    audioNoticeOnTerminal = std::make_unique<AudioNoticeOnTerminal> (holder->getDeviceKeeper());

    // A state that could not be restored does not stop the start; the reason goes to stderr and
    // the default sound plays.
    if (const auto& problem = holder->getRestoreProblem(); problem.isNotEmpty())
        std::cerr << problem << std::endl;
}

void KRStandaloneFilterApp::refuseToStart (const juce::String& reason)
{
    std::cerr << reason << std::endl;
    setApplicationReturnValue (1);
    quit();
}

std::unique_ptr<KRStandaloneFilterWindow> KRStandaloneFilterApp::createWindow()
{
    KRStandalonePluginHolder::Services services;
    // Copied rather than moved, so another window could be built with the same factory.
    services.createProcessor = processorFactory;
    services.isKeyHeldOnScreen = keyHeldOnScreen;

    return std::make_unique<KRStandaloneFilterWindow> (getApplicationName(),
                                                       palette::windowBackground,
                                                       appProperties->getUserSettings(),
                                                       false,
                                                       juce::String(),
                                                       juce::Array<KRStandaloneFilterWindow::PluginInOuts>(),
                                                       std::move (services));
}

void KRStandaloneFilterApp::shutdown()
{
    // Stopped first, so a signal arriving during teardown cannot re-enter systemRequestedQuit on
    // half-destroyed members.
    platform::stopRoutingQuitSignals();
    audioNoticeOnTerminal = nullptr;
    mainWindow = nullptr;
    queuedXEvents = nullptr;
    // Written last because destroying the window stores its position, and its holder stores the
    // device set-up, in these same settings.
    appProperties->saveIfNeeded();
}

void KRStandaloneFilterApp::systemRequestedQuit()
{
    // Runs on every retry, so each pass saves the state again.
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    auto* modalManager = juce::ModalComponentManager::getInstance();
    const auto numModal = modalManager->getNumModalComponents();

    if (numModal == 0)
    {
        juce::MessageManager::getInstance()->stopDispatchLoop();
        return;
    }

    // Index 0 is the most recently opened one, so this dismisses the earliest first.
    for (int i = numModal - 1; i >= 0; --i)
        if (auto* component = modalManager->getModalComponent (i))
            component->exitModalState (0);

    // The delayed call looks the application up afresh and does nothing if none remains. It then
    // closes any modal opened since and repeats until none is left.
    juce::Timer::callAfterDelay (100, [] {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
}

//==============================================================================
KRStandaloneFilterApp::AudioNoticeOnTerminal::AudioNoticeOnTerminal (standalone::DeviceKeeper& keeperToFollow)
    : keeper (keeperToFollow)
{
    const auto& state = keeper.getState();
    std::cout << state.playsLine() << std::endl;

    // Why nothing plays, or what plays in place of the chosen device.
    if (state.notice.isNotEmpty())
        std::cout << state.notice << std::endl;

    // Added after the start lines are printed, so only later changes reach deviceStateChanged.
    keeper.addListener (this);
}

KRStandaloneFilterApp::AudioNoticeOnTerminal::~AudioNoticeOnTerminal()
{
    keeper.removeListener (this);
}

void KRStandaloneFilterApp::AudioNoticeOnTerminal::deviceStateChanged (const standalone::DeviceState& now,
                                                                       const standalone::DeviceState& before)
{
    // Only the lines for what differs between the two states are printed; an unchanged notice
    // prints nothing.
    for (const auto& line : now.terminalLinesSince (before))
        std::cout << line << std::endl;
}
