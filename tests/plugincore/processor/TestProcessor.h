/*
 * Wraps AudioProcessorBase around a RecordingEngine member and records what the base calls back:
 * updated parameter ids, wheel moves tagged with the chunk they came in, engine-data loads and
 * preset errors. buildList turns the engine's three parameters into the base's parameter records
 * and appends six base records: mod wheel, pitch bend and four macros. createParameterLayout
 * builds the host parameters from the same engine data and can give Cutoff a custom range.
 * makeTestProcessor resets the preset folders, writes the named factory presets, constructs the
 * processor, then calls initialiseForHost and prepareToPlay in that order. runBlock pushes one
 * cleared buffer and its MIDI through processBlock.
 */
#pragma once

#include <optional>

#include "plugincore/processor/BaseParameters.h"
#include "plugincore/processor/AudioProcessorBase.h"

#include "RecordingEngine.h"

namespace processortest
{
/** The processor base around a RecordingEngine: what the base does with any
    engine, without the synth's 165 parameters. Built like the real one:
    construct, then initialiseForHost. */
class TestProcessor final : public KRPluginCore::AudioProcessorBase
{
public:
    // Bases are built before members, so the base receives `recorder` before that member is
    // constructed; this is why the parameter list comes from buildList's own temporary engine.
    explicit TestProcessor (juce::StringArray flippedParameters = {})
        : AudioProcessorBase (buildList (flippedParameters), recorder)
    {
        // Handed to the engine after it exists, so getParamsWithFlippedValue reports the same ids
        // that buildList marked inverted.
        recorder.flipped = flippedParameters;
        presetErrorReporter = [this] (const juce::String& message) { errors.add (message); };
    }

    static std::vector<KRUtilities::ParameterData> buildList (const juce::StringArray& flipped)
    {
        // A temporary engine supplies the names and ranges, because this static runs before
        // `recorder` is constructed.
        RecordingEngine temporary;
        std::vector<KRUtilities::ParameterData> list;
        for (int i = 0; i < temporary.getNumParams(); ++i)
        {
            const auto p = temporary.getParamByIndex (i);
            KRUtilities::ParameterData r;
            // Id and display name are both the engine's name, and the macro range starts out equal
            // to the parameter range.
            r.id = r.name = p.name;
            r.minValue = r.macroMin = p.minValue;
            r.maxValue = r.macroMax = p.maxValue;
            r.defaultValue = p.defaultValue;
            r.sentToEngine = true;
            r.engineIndex = i;
            // Only ids passed to the constructor are marked inverted.
            r.inverted = flipped.contains (r.id);
            list.push_back (r);
        }

        // Fields not set here keep ParameterData's defaults; in particular these records do not
        // set sentToEngine.
        const auto base = [&list] (const juce::String& id, float max, float def, int engineIndex, float macroMax) {
            KRUtilities::ParameterData r;
            r.id = r.name = id;
            r.maxValue = max;
            r.defaultValue = def;
            r.engineIndex = engineIndex;
            r.macroMax = macroMax;
            list.push_back (r);
        };
        // The wheels use engine index -1, and their macro maximum equals their range.
        base (KRBaseParameters::modWheelID, 127.0f, 0.0f, -1, 127.0f);
        // The default of 512 is the centre of 0..1024.
        base (KRBaseParameters::pitchBendID, 1024.0f, 512.0f, -1, 1024.0f);
        for (const auto& m : { KRBaseParameters::macro1ID, KRBaseParameters::macro2ID, KRBaseParameters::macro3ID, KRBaseParameters::macro4ID })
            base (m, 64.0f, 0.0f, 0, 0.0f);
        return list;
    }

    /** No editor unless a test gives a maker for one. */
    juce::AudioProcessorEditor* createEditor() override { return makeEditor ? makeEditor (*this) : nullptr; }
    std::function<juce::AudioProcessorEditor*(TestProcessor&)> makeEditor;
    void releaseKeyState() override { requestHeldNotesRelease(); }

    juce::AudioProcessorValueTreeState::ParameterLayout
        createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override
    {
        RecordingEngine temporary;
        std::vector<KRUtilities::EngineParameterSpec> specs;
        for (int i = 0; i < temporary.getNumParams(); ++i)
        {
            const auto p = temporary.getParamByIndex (i);
            specs.push_back ({ p.name, p.minValue, p.maxValue, p.defaultValue, p.step });
        }
        // Cutoff is named to addEngineParameters only when cutoffRange is set, and in that case it
        // is added below with that range.
        KRUtilities::HostParameterLayout::addEngineParameters (layout, specs, cutoffRange ? juce::StringArray { "Cutoff" } : juce::StringArray {},
                                                               parametersById);
        if (cutoffRange)
        {
            // The custom range's start is used as the default value.
            auto cutoff = std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { "Cutoff" }, "Cutoff",
                                                                                           *cutoffRange, cutoffRange->start);
            // The raw pointer stays valid after the move, because the layout takes ownership of
            // the parameter object rather than destroying it.
            parametersById["Cutoff"] = cutoff.get();
            layout.add (std::move (cutoff));
        }
        // Base parameters are added after the engine ones, from the records held in parameterMap.
        KRUtilities::HostParameterLayout::addBaseParameters (layout, parameterMap.parameterRanges, parametersById);
        // Moves out of the caller's layout, which is left moved-from.
        return std::move (layout);
    }

    void onParamUpdated (const juce::String& id, juce::RangedAudioParameter*) override
    {
        // The id is recorded before the optional hook runs, so the hook already sees it in
        // updatedIds.
        updatedIds.add (id);
        if (onUpdate)
            onUpdate();
    }
    void onWheelMoved (int wheel, float value) noexcept override
    {
        // wheel must be 0 or 1, the size of wheelValues.
        wheelValues[(size_t) wheel] = value;
        // Pairs the wheel with the engine's process-call count, so a test can see which chunk of a
        // block the move landed in.
        wheelMoves.emplace_back (wheel, recorder.processCalls.size());
    }

    const juce::String& getXmlTagName() const override { return tag; }
    juce::String getStateName() const override { return "enginewrapperstate"; }
    std::unique_ptr<juce::XmlElement> getEngineDataAsXml() override { return std::make_unique<juce::XmlElement> ("EngineData"); }
    void loadEngineDataFromXml (juce::XmlElement*) override
    {
        // The count rises before the hook, so a load whose hook throws is still counted.
        ++engineDataLoads;
        if (duringEngineDataLoad)
            duringEngineDataLoad();
    }

    /** When set before initialiseForHost, "Cutoff" gets this host range
        instead of the engine's linear 0..1. */
    std::optional<juce::NormalisableRange<float>> cutoffRange;
    /** Called on every parameter change the tree listener reports. */
    std::function<void()> onUpdate;
    /** Called inside every load that reads engine data (it may throw). */
    std::function<void()> duringEngineDataLoad;

    RecordingEngine recorder;
    const juce::String tag { "someXmlTag" };
    juce::StringArray updatedIds, errors;
    std::array<float, 2> wheelValues { -1.0f, -1.0f }; ///< by wheel, from the audio thread
    std::vector<std::pair<int, size_t>> wheelMoves;    ///< (wheel, the engine's process calls made before it)
    int engineDataLoads = 0;
};

/** A stereo block of `numSamples` with `midi`, through processBlock. */
inline juce::AudioBuffer<float> runBlock (KRPluginCore::AudioProcessorBase& processor, juce::MidiBuffer& midi,
                                          int numSamples = 64, int numChannels = 2)
{
    // Cleared first, so any sample processBlock leaves untouched reads as zero.
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    processor.processBlock (buffer, midi);
    return buffer;
}

inline juce::AudioBuffer<float> runBlock (KRPluginCore::AudioProcessorBase& processor,
                                          std::initializer_list<juce::MidiMessage> messages, int numSamples = 64)
{
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    // Falls back to the default of two channels.
    return runBlock (processor, midi, numSamples);
}
} // namespace processortest

#include "ProcessorFolders.h"

namespace processortest
{
/** A complete test processor over a fresh library holding `factoryNames`. */
inline std::unique_ptr<TestProcessor> makeTestProcessor (std::initializer_list<const char*> factoryNames = {},
                                                         juce::StringArray flipped = {})
{
    // The folders are reset before writing, so the library holds only the named presets.
    resetFolders();
    for (const auto* name : factoryNames)
        writeFactoryPreset (name);

    auto made = std::make_unique<TestProcessor> (flipped);
    // initialiseForHost must follow construction, and prepareToPlay must come after it, before any
    // processBlock.
    made->initialiseForHost();
    // 44100 Hz with blocks of up to 512 samples.
    made->prepareToPlay (44100.0, 512);
    return made;
}
} // namespace processortest
