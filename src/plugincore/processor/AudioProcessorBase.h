#pragma once

#include <array>
#include <functional>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "analog_engine/EngineTiming.h"
#include "analog_engine/KREngine.h"
#include "plugincore/processor/HostParameterLayout.h"
#include "plugincore/processor/MacroMap.h"
#include "plugincore/processor/MessageThreadPoll.h"
#include "plugincore/processor/MidiMap.h"
#include "plugincore/processor/ParameterData.h"
#include "plugincore/processor/ParameterMap.h"
#include "plugincore/processor/AudioThreadMailbox.h"
#include "plugincore/processor/DummySynth.h"
#include "plugincore/processor/KeyboardStateBridge.h"
#include "plugincore/processor/ProgramChangeLoadAfterFade.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "rui_components/GuiFactory.h"
#include "rui_components/GuiXmlParser.h"

namespace KRPluginCore
{
/** The product-independent audio processor: one engine, its parameter list and
    host parameters, the three mapping models, the preset store it derives
    from, MIDI dispatch, chunked rendering, the plug-in state and preset files.

    A product derives from it, hands its parameter list and engine to the
    constructor, implements the pure operations and may override the hooks
    (empty virtual operations). The processor factory then calls
    `initialiseForHost` once, which builds the parameter state and scans the
    preset library; only after that is the processor complete.

    Threads. The audio thread runs `processBlock` only; it never locks,
    allocates or waits. What it must hand on (program changes, MIDI-learn
    captures, mapped controller values, wheel notifications, the MIDI-activity
    signal) goes through `audioMailbox` and the MIDI map's capture queue, and
    `handleAudioThreadRequests` applies it on the message thread (the shared
    `MessageThreadPoll` calls it once the processor is initialised). The
    message thread's requests to the audio thread (release the held keys,
    reset the engine after a preset load, "a program change's load is done")
    are applied at the start of the next block. The on-screen keyboard's
    state is never touched by the audio thread: its keys and the notes it
    should show cross through `KeyboardStateBridge`. Every other operation
    is message-thread only.
*/
class AudioProcessorBase : public juce::AudioProcessor,
                           public KRPresetHandler,
                           public juce::ChangeBroadcaster,
                           private juce::ValueTree::Listener,
                           private juce::AsyncUpdater
{
public:
    /** Stores copies of `parameters` (the processor's parameter list) and the
        address of `engine`, which need not be constructed yet: nothing here
        calls it. */
    AudioProcessorBase (const std::vector<KRUtilities::ParameterData>& parameters, KREngine& engine);
    ~AudioProcessorBase() override;

    //==========================================================================
    // Framework operations.

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }

    /** Programs are the factory presets: their count (at least 1) and names;
        the current program is the store's global preset index. Setting a
        program selects the preset at that global index. Message thread. */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** True exactly when the main output is mono or stereo. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorEditor* createEditor() override = 0;

    //==========================================================================
    // The processor's own operations.

    virtual juce::String getDisplayName (juce::String& text);
    virtual bool isMacroMappable (const juce::String& id) const;
    virtual bool isMidiMappable (const juce::String& id) const;
    virtual bool hasUIAttachment (const juce::String& id) const;

    // Preset files (message thread).
    void showPresetBrowser (bool show) override;
    void showSavePresetDailog() override;
    void savePreset (const preset& p) override;
    void overwritePreset() override;
    void loadPreset (const juce::String& filePath) override;
    void loadDefaultPreset (const juce::String& name) override;

    /** Message thread: pushes every engine-bound parameter to the engine again,
        re-applies the macros and rewrites the wheel's value. */
    virtual void updateState();

    /** Releases every note the dispatcher holds on all 16 engine channels. The
        release happens at the start of the next audio block. */
    virtual void releaseKeyState() = 0;

    virtual juce::AudioProcessorValueTreeState::ParameterLayout
        createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout) = 0;

    virtual void preprocessEngineParamUpdate (KRUtilities::ParameterData*&) {}

    /** Message thread: called for every change of a known parameter. Empty
        in the base. */
    virtual void onParamUpdated (const juce::String& id, juce::RangedAudioParameter* parameter);

    /** The wheels `onWheelMoved` reports. */
    static constexpr int pitchBendWheel = 0, modWheel = 1;

    /** Audio thread: a wheel message moved the "PitchBend" or "Mod-Wheel"
        parameter to `value` (in the parameter's own range). An override may
        only touch atomics; it cannot throw and looks nothing up. Empty in the
        base. */
    virtual void onWheelMoved (int wheel, float value) noexcept;

    /** Audio thread, every block: the block's MIDI, with the on-screen notes
        merged in, before the dispatcher plays it. Where a product built on
        this base changes the MIDI it receives in place (filters or
        transposes it); like every audio-thread call it may not lock,
        allocate or wait. Empty in the base, and the synth has nothing to
        change. */
    virtual void processMidi (juce::MidiBuffer&) {}
    virtual void addMiscTreesToApvtsState() {}
    virtual const juce::String& getXmlTagName() const = 0;
    virtual juce::String getStateName() const = 0;
    virtual void onPluginStateLoaded (juce::XmlElement*) {}
    virtual void preprocessUIUpdateFromEngine (KRUtilities::ParameterData&, juce::RangedAudioParameter*&) {}
    virtual void onUIupdatedFromEngine (const KRUtilities::ParameterData&) {}

    /** Message thread: loads the pending default preset once, unless a
        restored plug-in state cancelled it. */
    void handleAsyncUpdate() override;

    /** Any thread that changes the parameter state tree (only the message
        thread does in this processor): marks the preset modified and pushes
        the parameter to the engine unless a load is in progress. */
    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;

    //==========================================================================
    /** The factory's steps after construction, in order: the parameter state
        "enginewrapperstate" from `createParameterLayout`, this processor as
        its tree listener, the folder names "Halvorn" and "Velmora", the preset
        library scan, the pending default preset "HN - Quillon", the embedded
        skin layout and the control factory. Call once,
        on the message thread, before the processor is handed to a device. */
    void initialiseForHost();

    /** The current value of parameter `id` in its own range. Throws
        std::out_of_range when `id` names no parameter; -1 for a parameter that
        is not a float parameter. Lock-free, any thread. */
    float getFloatValue (const juce::String& id) const;

    /** Message thread: copies every engine value into its parameter (without
        telling the host) and notifies the parameter's listeners. */
    void updateUIFromEngine();

    /** Message thread: applies what the audio thread handed over since the
        last call (program change, learn captures, mapped controller values,
        wheel notifications, MIDI-activity signal, the held notes the
        on-screen keys show), and loads a program change's preset once the
        notes it ends have faded out (`ProgramChangeLoadAfterFade`). Called by the program's `MessageThreadPoll`: every
        10 ms, or with each frame of an open editor. */
    void handleAudioThreadRequests();

    /** The hand-over between `keyboardState` and the audio block; its loss
        counter may be read from any thread. */
    const KeyboardStateBridge& getKeyboardBridge() const noexcept { return keyboardBridge; }

    /** The CPU load in percent (0..100) of the blocks before the latest. */
    float getCpuLoadPercent() const noexcept { return cpuLoadPercent.load(); }

    //==========================================================================
    // Members by the thread that may touch them. Construction order matters:
    // the maps are built on `parameterMap`, the dispatcher and the control
    // factory hold references to what is declared before them.

    // Message thread only.
    juce::Value midiActivityValue { juce::var (-1) };
    juce::String pendingDefaultPresetName;
    KRUtilities::ParameterMap parameterMap;
    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    KRUtilities::ParametersById parametersById;
    KRUtilities::MacroMap macroMap;
    /** Message thread, except its capture queue and the published table the
        audio thread reads (see `MidiMap`). */
    KRUtilities::MidiMap midiMap;
    /** The on-screen keyboard plays into and shows this state, on the message
        thread only (see `KeyboardStateBridge`). */
    juce::MidiKeyboardState keyboardState;
    GuiXmlParser guiXmlParser;
    /** Owned here rather than by an editor, so its picture cache outlives editors. */
    std::unique_ptr<GuiFactory> guiFactory;
    /** Tells the player why a preset could not be saved or overwritten. When
        empty, the store's problem reporter does, in the browser's dialog. */
    std::function<void (const juce::String& message)> presetErrorReporter;

    // Audio thread only, once blocks run (set up before, while none does).
    std::unique_ptr<DummySynth> midiDispatcher;

    // Either thread: the engine (whose own contract says which of its calls
    // any thread may make), atomics and the lock-free mailbox.
    KREngine* engine = nullptr;
    std::atomic<bool> soundOff { false };
    std::atomic<float> editorWidth { 0.0f }, editorHeight { 0.0f };
    std::atomic<float> cpuLoadPercent { 0.0f };
    AudioThreadMailbox audioMailbox;

protected:
    /** Asks the audio thread to release every held note at its next block. */
    void requestHeldNotesRelease() noexcept { audioMailbox.requestHeldNotesRelease(); }

    /** Starts the loading guard: until its 300 ms one-shot has fired, tree
        changes neither mark the preset modified nor reach the engine. Every
        call starts a one-shot of its own, and each that runs out ends the
        guard, so the first clears it even while a later load's time runs. */
    void beginLoadingGuard();

private:
    class LoadingGuardTimer;

    // The audio thread's steps of processBlock.
    void applyMessageThreadRequests (int numSamples) noexcept;
    KRUtilities::MidiMap::FreshCaptures captureLearnedControllers (const juce::MidiBuffer& midi) noexcept;
    void mapControllers (const juce::MidiBuffer& midi, const KRUtilities::MidiMap::FreshCaptures& fresh) noexcept;
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, double bpm, double position) noexcept;
    void storeCpuLoad() noexcept;
    void endLoadingGuard();
    void pushParametersTheEngineMissed();
    void flushParametersToTree();
    void pushToEngine (const KRUtilities::ParameterData& record, juce::RangedAudioParameter& parameter);
    void togglePresetChanged();
    void answerProgramChange (const AudioThreadMailbox::ProgramChange& change);
    void loadProgramChangeAfterFade();

    /** Where a loaded document came from: a plug-in state also carries the
        editor size and the current preset. */
    enum class LoadSource
    {
        presetFile,
        pluginState
    };

    /** The one sequence of every preset load and state restore, run once the
        caller has started the loading guard and read `document` (null when
        there was nothing usable to read). A document gives the engine its
        data, the parameters the engine's values, the macros their saved
        positions and the mapping models their trees (a plug-in state also
        the editor size and the current preset), runs its kind's hook and
        resets the engine. Every load, whatever it read, then signals the
        change and releases the held notes. (The load of a MIDI program
        change leaves the reset and the release to the audio thread.) */
    void loadDocument (juce::XmlElement* document, LoadSource source);

    /** Sets "Macro 1" to "Macro 4" to the values the saved parameter state
        holds for them; a macro it holds no number for stays where it was. */
    void restoreMacroPositions (const juce::ValueTree& saved);

    /** A plug-in state's own part: the editor size and the current preset. */
    void restoreEditorAndPreset (juce::ValueTree& saved);

    /** Writes preset `p` into `file`, making its bank folder when it is not
        there. A preset file that is a symbolic link is replaced by the new
        file, never written through: a link in a bank may lead to a factory
        preset, or to another preset's file. A file the store's rule refuses
        (KRPresetHandler::mayChangeOnDisk: its folder, every link followed,
        lies among the factory presets, or cannot be told to lie elsewhere)
        is not written, and nothing is made, saying why: factory presets are
        never written. */
    juce::Result writePresetFile (const preset& p, const juce::File& file);
    /** The preset document at `filePath`, or null when there is none to load:
        no path, no such file, a file the guarded reader refuses or that does
        not parse, or a document with neither "EngineData" nor the parameter
        state (a file of another kind). */
    std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::String& filePath) const;
    void reportPresetError (const juce::String& message);

    /** Host parameters by parameter-list index (null where a record has none);
        built once on the message thread before blocks run, then read by both. */
    std::vector<juce::RangedAudioParameter*> parametersByIndex;

    /** Declared after `keyboardState`, which it listens to. */
    KeyboardStateBridge keyboardBridge { keyboardState };

    /** Drains the audio thread's hand-overs whenever the program's
        message-thread poll runs: every 10 ms, soon enough that a learned
        controller, a program change or a mapped knob feels immediate. */
    std::unique_ptr<PolledCall> poll;

    /** Owned, so that no one-shot of the guard outlives the processor. */
    std::unique_ptr<LoadingGuardTimer> loadingGuardTimer;

    /** Whether the load in progress answers a MIDI program change, and
        whether it replaced the sound: such a load asks the audio thread for
        no release and no reset (see `answerProgramChange`). While notes
        sounded at the change (`loadingAfterFade`) the preset read is held
        (`heldForFade`) until they have faded out. */
    enum class ProgramChangeLoad
    {
        none,
        loading,
        loadingAfterFade,
        heldForFade,
        soundReplaced
    };
    ProgramChangeLoad programChangeLoad = ProgramChangeLoad::none;
    ProgramChangeLoadAfterFade programChangeLoadAfterFade;

    /** Guards `updateUIFromEngine`; never taken by the audio thread. */
    juce::CriticalSection engineLock;

    // Audio thread only, once blocks run.
    std::array<float, analog::timing::blockSize> renderBufferLeft, renderBufferRight;
    juce::AudioProcessLoadMeasurer loadMeasurer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorBase)
};

/** Whether `processor`, when it is a processor of this base, holds `note`'s
    key down on its on-screen keyboard (pressed there and not let go).
    Message thread. */
bool isKeyHeldOnScreen (juce::AudioProcessor& processor, int note);
} // namespace KRPluginCore
