#include "plugincore/processor/AudioProcessorBase.h"

#include <cmath>
#include <deque>

#include "plugincore/processor/BaseParameters.h"
#include "folders/PluginUtilis.h"

namespace KRPluginCore
{
/** The loading guard's one-shots, one deadline per load, on one timer. */
class AudioProcessorBase::LoadingGuardTimer final : private juce::Timer
{
public:
    explicit LoadingGuardTimer (AudioProcessorBase& p) : processor (p) {}
    ~LoadingGuardTimer() override { stopTimer(); }

    void start()
    {
        deadlines.push_back (juce::Time::getMillisecondCounter() + durationMs);

        if (! isTimerRunning())
            startTimer (durationMs);
    }

private:
    static constexpr int durationMs = 300;

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounter();

        // Compared as a difference, so the counter may wrap.
        while (! deadlines.empty() && static_cast<juce::int32> (deadlines.front() - now) <= 0)
        {
            deadlines.pop_front();
            processor.endLoadingGuard();
        }

        if (deadlines.empty())
            stopTimer();
        else
            startTimer (static_cast<int> (deadlines.front() - now));
    }

    AudioProcessorBase& processor;
    std::deque<juce::uint32> deadlines;
};

AudioProcessorBase::AudioProcessorBase (const std::vector<KRUtilities::ParameterData>& parameters, KREngine& e)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterMap (parameters),
      macroMap (parameterMap),
      midiMap (parameterMap, [this] (const juce::String& id) { return isMidiMappable (id); }),
      engine (&e),
      loadingGuardTimer (std::make_unique<LoadingGuardTimer> (*this))
{
    renderBufferLeft.fill (0.0f);
    renderBufferRight.fill (0.0f);
    midiDispatcher = std::make_unique<DummySynth> (e, *this, parametersById, midiMap);
}

AudioProcessorBase::~AudioProcessorBase()
{
    loadingGuardTimer.reset();
    poll.reset();
    cancelPendingUpdate();

    if (valueTreeState != nullptr)
        valueTreeState->state.removeListener (this);
}

void AudioProcessorBase::initialiseForHost()
{
    jassert (valueTreeState == nullptr);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr, juce::Identifier (getStateName()),
                                                                           createParameterLayout (layout));

    parametersByIndex.clear();
    for (const auto& record : parameterMap.parameterRanges)
    {
        const auto found = parametersById.find (record.id);
        parametersByIndex.push_back (found != parametersById.end() ? found->second : nullptr);
    }

    // The wheels' parameters, found once: a wheel message looks nothing up.
    const auto floatParameter = [this] (const juce::String& id) -> juce::AudioParameterFloat* {
        const auto found = parametersById.find (id);
        return found != parametersById.end() ? dynamic_cast<juce::AudioParameterFloat*> (found->second) : nullptr;
    };
    midiDispatcher->setWheelParameters (floatParameter (KRBaseParameters::pitchBendID), floatParameter (KRBaseParameters::modWheelID));

    // The parameters exchange normalised values with the engine, whose scale
    // may be curved; start them from the engine's own values, so that the
    // first push to the engine (a knob, updateState) changes nothing else and
    // a saved state reads back the same. Done before the processor listens, so
    // it is no edit.
    updateUIFromEngine();
    flushParametersToTree();

    // The macro labels get their defaults when a state is read; start the
    // maps as a read empty state leaves them, so the dials are labelled even
    // before the first preset and a saved state reads back unchanged.
    macroMap.saveState (*valueTreeState);
    macroMap.loadState (*valueTreeState);

    valueTreeState->state.addListener (this);

    auto& folders = PluginUtilis::Singleton::getInstance();
    folders.companyFolder = "Halvorn";
    folders.productFolder = "Velmora";

    initializePresetsInfo();
    pendingDefaultPresetName = "HN - Quillon";

    // Not only a starting device brings the default preset: a first start
    // without any sound device must play and save it too.
    triggerAsyncUpdate();

    guiXmlParser.Populate();
    guiFactory = std::make_unique<GuiFactory> (parametersById, guiXmlParser);

    poll = std::make_unique<PolledCall> ([this] { handleAudioThreadRequests(); });
}

//==============================================================================
const juce::String AudioProcessorBase::getName() const { return "Velmora"; }

juce::String AudioProcessorBase::getDisplayName (juce::String& text) { return text; }
bool AudioProcessorBase::isMacroMappable (const juce::String&) const { return true; }
bool AudioProcessorBase::isMidiMappable (const juce::String&) const { return true; }
bool AudioProcessorBase::hasUIAttachment (const juce::String&) const { return true; }
void AudioProcessorBase::onParamUpdated (const juce::String&, juce::RangedAudioParameter*) {}
void AudioProcessorBase::onWheelMoved (int, float) noexcept {}

bool AudioProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
int AudioProcessorBase::getNumPrograms() { return juce::jmax (1, factoryPresetNames.size()); }

int AudioProcessorBase::getCurrentProgram() { return currentPresetIndex; }

void AudioProcessorBase::setCurrentProgram (int index)
{
    currentPresetIndex = index;
    selectPreset (static_cast<float> (index), {}, {});
}

const juce::String AudioProcessorBase::getProgramName (int index) { return factoryPresetNames[index]; }

void AudioProcessorBase::changeProgramName (int index, const juce::String&) { setCurrentProgram (index); }

//==============================================================================
void AudioProcessorBase::handleAudioThreadRequests()
{
    midiMap.applyCapturedControllers();

    if (const auto change = audioMailbox.takeProgramChange())
        answerProgramChange (*change);

    loadProgramChangeAfterFade();

    if (valueTreeState != nullptr)
    {
        audioMailbox.takeParameterValues ([this] (int index, float value) {
            if (index >= 0 && index < static_cast<int> (parametersByIndex.size()) && parametersByIndex[(size_t) index] != nullptr)
                valueTreeState->getParameterAsValue (parametersByIndex[(size_t) index]->paramID).setValue (static_cast<double> (value));
        });
    }

    const auto notify = [this] (const juce::String& id) {
        if (const auto found = parametersById.find (id); found != parametersById.end() && found->second != nullptr)
            found->second->sendValueChangedMessageToListeners (found->second->getValue());
    };

    if (audioMailbox.takePitchBendMoved())
        notify (KRBaseParameters::pitchBendID);

    if (audioMailbox.takeModWheelMoved())
        notify (KRBaseParameters::modWheelID);

    if (audioMailbox.takeMidiActivity())
        midiActivityValue = ! static_cast<bool> (midiActivityValue.getValue());

    keyboardBridge.applyShownNotes();
}

void AudioProcessorBase::answerProgramChange (const AudioThreadMailbox::ProgramChange& change)
{
    // The notes after the program change wait on the audio thread for this
    // report; the release of the notes before it and the engine's reset come
    // from there too, at the change's place among the notes. While notes
    // sound, the preset is only read now, and loaded once they have faded
    // out in their own sound (loadProgramChangeAfterFade).
    auto outcome = ProgramChangeLoad::none;
    {
        // Back to none however the load ends, a throw included: left set, it
        // would keep every later load (the browser's, the strip's) from
        // asking for its own release and reset.
        programChangeLoad = change.silent ? ProgramChangeLoad::loading : ProgramChangeLoad::loadingAfterFade;
        const juce::ScopeGuard endOfLoad { [this] { programChangeLoad = ProgramChangeLoad::none; } };

        programChangeLoadAfterFade.answering (change.ticket);
        changeProgramName (change.program, {});
        outcome = programChangeLoad;
    }

    if (outcome == ProgramChangeLoad::heldForFade)
        audioMailbox.reportProgramChangeReadyToLoad (change.ticket);
    else if (outcome == ProgramChangeLoad::soundReplaced)
        audioMailbox.reportProgramChangeLoaded (change.ticket, change.ticket);
    else if (! programChangeLoadAfterFade.isHolding())
        audioMailbox.reportProgramChangeLoaded (change.ticket, 0);

    // Otherwise nothing was read, and a preset read before still waits for
    // its fade: its load is reported as this one's too.
}

void AudioProcessorBase::loadProgramChangeAfterFade()
{
    auto& held = programChangeLoadAfterFade;
    if (! held.isDue (audioMailbox.latestFadedOut(), audioMailbox.blocksBegunSoFar(), juce::Time::getMillisecondCounterHiRes()))
        return;

    const auto replacedBy = held.heldTicket();
    {
        programChangeLoad = ProgramChangeLoad::loading;
        const juce::ScopeGuard endOfLoad { [this] { programChangeLoad = ProgramChangeLoad::none; } };

        beginLoadingGuard();
        loadDocument (held.take().get(), LoadSource::presetFile);
    }

    audioMailbox.reportProgramChangeLoaded (held.latestAnswered(), replacedBy);
}

void AudioProcessorBase::togglePresetChanged()
{
    presetChangedValue = ! static_cast<bool> (presetChangedValue.getValue());
}

//==============================================================================
void AudioProcessorBase::beginLoadingGuard()
{
    presetLoading = true;
    loadingGuardTimer->start();
}

void AudioProcessorBase::endLoadingGuard()
{
    // The values a load gave the parameters reach the tree on the framework's
    // own timer, which may come after 300 ms; write them now, while the guard
    // still stands, so the load itself never counts as an edit.
    flushParametersToTree();

    presetModified = false;
    presetLoading = false;

    // Changes made meanwhile (a knob, a macro, a controller) reached the
    // parameters and the tree but not the engine.
    pushParametersTheEngineMissed();
    togglePresetChanged();
}

void AudioProcessorBase::pushParametersTheEngineMissed()
{
    // A value the load itself gave the parameter reads back within the
    // rounding of the parameter's own range conversion.
    for (size_t i = 0; i < parameterMap.parameterRanges.size() && i < parametersByIndex.size(); ++i)
    {
        const auto& record = parameterMap.parameterRanges[i];
        auto* parameter = parametersByIndex[i];

        if (! record.sentToEngine || parameter == nullptr)
            continue;

        const auto fromEngine = engine->getParameterUnmapped (record.engineIndex);
        const auto value = parameter->getValue();

        if (std::abs ((record.inverted ? 1.0f - value : value) - fromEngine) > KRUtilities::sameNormalisedValueTolerance)
            pushToEngine (record, *parameter);
    }
}

void AudioProcessorBase::flushParametersToTree()
{
    if (valueTreeState == nullptr)
        return;

    for (auto* parameter : parametersByIndex)
        if (parameter != nullptr)
            valueTreeState->getParameterAsValue (parameter->paramID).setValue (parameter->convertFrom0to1 (parameter->getValue()));
}

bool isKeyHeldOnScreen (juce::AudioProcessor& processor, int note)
{
    const auto* base = dynamic_cast<const AudioProcessorBase*> (&processor);
    return base != nullptr && base->getKeyboardBridge().isHeldOnScreen (note);
}
} // namespace KRPluginCore
