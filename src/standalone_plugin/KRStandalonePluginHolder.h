#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "standalone_plugin/CallbackMaxSizeEnforcer.h"
#include "standalone_plugin/DeviceKeeper.h"
#include "standalone_plugin/RealtimeProcessorPlayer.h"
#include "standalone_plugin/StandaloneDeviceManager.h"

#include <atomic>
#include <functional>
#include <memory>

/** The standalone program's host object: it plays the part a plug-in host plays
    for the synth processor.

    It owns the processor, the audio device manager and the processor player
    that feeds the processor from the audio device and the enabled MIDI inputs.
    It restores the device set-up ("audioSetup"), the input muting
    ("shouldMuteInput") and the processor state ("filterState") from the user
    settings at start-up, and writes them back (the device keys in the
    destructor, the state in `savePluginState`). A device set-up chosen while
    the program runs (in the audio/MIDI settings panel) is written as soon as
    the device manager reports it, so the choice is kept even if the program
    never gets to shut down cleanly. What is written is the player's choice
    as the device record has it (`standalone::DeviceState`): a device away is
    kept, never replaced by a fall-back or by none, and so is a MIDI input
    away.

    Devices come and go while the program runs; the device keeper
    (`standalone::DeviceKeeper`), made once the devices are open, follows
    them and alone changes the device record: what the player chose, what
    plays and why not. The holder reads it: it writes a changed choice into
    the settings, and its notice into the audio device notice the window
    shows.

    The device manager calls only the block splitter, which hands the holder
    blocks no longer than the device's announced buffer size; the holder
    replaces the input by silence while muted and passes the block to the
    player, which neither locks nor allocates on the audio thread.

    Threads: construction, `init`, `savePluginState`, `deletePlugin`,
    `getInstance` and destruction on the message thread; the audio callbacks on
    the device thread. The input muting is the only state shared between them
    (an atomic).
*/
class KRStandalonePluginHolder : public juce::AudioIODeviceCallback,
                                 private juce::Value::Listener,
                                 private standalone::DeviceKeeper::Listener
{
public:
    /** One preferred channel configuration. */
    struct PluginInOuts
    {
        short numIns;
        short numOuts;
    };

    using CallbackMaxSizeEnforcer = standalone::CallbackMaxSizeEnforcer;

    /** The audio/MIDI settings panel on this holder's device manager
        (standalone_plugin/SettingsComponent.h). */
    class SettingsComponent;

    /** Where the holder gets its processor, its audio device types and the
        MIDI inputs that deliver. `createProcessor` must be given: the
        program's application object gives the synth with its editor
        (`standalone::createVelmoraProcessor`), a test what it plays. Empty
        device types are the system's, empty open inputs those the device
        manager has open on the system's devices. Tests put doubles here,
        since `createPlugin` runs inside the constructor and cannot be
        overridden for that call. */
    struct Services
    {
        std::function<std::unique_ptr<juce::AudioProcessor>()> createProcessor;
        standalone::StandaloneDeviceManager::DeviceTypeFactory createDeviceTypes;
        std::function<juce::StringArray()> openMidiInputs;
        /** The MIDI inputs the system offers; empty: the system's own. */
        std::function<juce::Array<juce::MidiDeviceInfo>()> offeredMidiInputs;
        /** Whether the processor's on-screen keys hold a note's key down
            (kept sounding when a MIDI input that holds it too stops); empty:
            the processor has none. */
        std::function<bool (juce::AudioProcessor&, int note)> isKeyHeldOnScreen;
    };

    /** Creates the processor, opens the devices and restores the saved state;
        afterwards the processor is connected to the player.
        @param settings     the user settings file, or null (then nothing is read
                            or written); owned only if `takeOwnershipOfSettings`.
    */
    KRStandalonePluginHolder (juce::PropertySet* settings,
                              bool takeOwnershipOfSettings,
                              const juce::String& preferredDefaultDeviceName,
                              const juce::Array<PluginInOuts>& channels,
                              Services services = {});

    /** Deletes the processor, writes "audioSetup" and "shouldMuteInput", and
        closes the devices. */
    ~KRStandalonePluginHolder() override;

    /** Device thread, from the block splitter only. */
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    /** Makes the processor for the standalone wrapper (replacing a previous
        one), keeps only its main buses, runs it at 44100 Hz / 512 samples until
        a device starts and records whether it could feed back (inputs and
        outputs). Called once by the constructor. */
    virtual void createPlugin();

    /** Disconnects the processor from the player, then deletes it. */
    virtual void deletePlugin();

    /** Registers the callbacks and the MIDI routing, restores the settings,
        opens the device and connects the processor. Called by the constructor. */
    void init (bool enableAudioInput, const juce::String& preferredDefaultDeviceName);

    /** Stores the processor's state under "filterState" (when there are
        settings and a processor). Message thread. */
    void savePluginState();

    /** The holder of the standalone main window; null outside the standalone
        wrapper or while no such window with a holder is on the desktop. */
    static KRStandalonePluginHolder* getInstance();

    // clang-format off
    juce::AudioProcessor* getProcessor() const noexcept                   { return processor.get(); }
    juce::AudioDeviceManager& getDeviceManager() noexcept                  { return deviceManager; }
    standalone::RealtimeProcessorPlayer& getPlayer() noexcept             { return player; }
    juce::PropertySet* getSettings() const noexcept                        { return settings.get(); }
    const juce::Array<PluginInOuts>& getChannelConfigurations() const noexcept { return channelConfiguration; }
    bool hasPotentialFeedbackLoop() const noexcept                         { return processorHasPotentialFeedbackLoop; }
    // clang-format on

    /** The observable input muting (boolean); the audio thread follows it
        asynchronously, once the message loop has delivered the change. */
    juce::Value& getMuteInputValue() noexcept { return shouldMuteInput; }

    /** The device record's notice (`standalone::DeviceState::notice`), for
        the window's strip: empty while the chosen audio device plays (any
        device, with none chosen); else a line that says why nothing plays or
        which fall-back plays in its place. Set from the start on; changes on
        the message thread. */
    juce::Value& getAudioDeviceNotice() noexcept { return audioDeviceNotice; }

    /** The one owner of the device record, for those that read it (the
        terminal, the settings panel). */
    standalone::DeviceKeeper& getDeviceKeeper() noexcept { return *deviceKeeper; }

    /** Empty, or one line saying that the saved processor state
        ("filterState") could not be restored and why; the processor then has
        its defaults. For the program to show on its terminal. */
    const juce::String& getRestoreProblem() const noexcept { return restoreProblem; }

private:
    void valueChanged (juce::Value& value) override;
    void deviceStateChanged (const standalone::DeviceState& now, const standalone::DeviceState& before) override;
    void restoreProcessorState();
    static juce::String describeUnrestoredState (const juce::String& reason);
    void saveDeviceSettings();
    juce::Array<juce::MidiDeviceInfo> offeredMidiInputs();
    void keepDevices (const juce::XmlElement* savedSetup);

    Services services;
    juce::OptionalScopedPointer<juce::PropertySet> settings;
    std::unique_ptr<juce::AudioProcessor> processor;
    standalone::StandaloneDeviceManager deviceManager;
    standalone::RealtimeProcessorPlayer player;
    juce::Value audioDeviceNotice { juce::var (juce::String()) };
    /** Made once the devices are open (see `DeviceKeeper`). */
    std::unique_ptr<standalone::DeviceKeeper> deviceKeeper;
    juce::Array<PluginInOuts> channelConfiguration;
    /** What the start asked the device manager for, to ask again. */
    int startInputs = 0, startOutputs = 0;
    juce::String preferredDeviceName;

    std::atomic<bool> muteInput { true };
    juce::Value shouldMuteInput;
    juce::AudioBuffer<float> silentInput;
    bool silentInputIsZero = false;

    CallbackMaxSizeEnforcer maxSizeEnforcer { *this };
    bool processorHasPotentialFeedbackLoop = false;
    juce::String restoreProblem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRStandalonePluginHolder)
};
