#pragma once

#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugincore/processor/HostParameterLayout.h"
#include "plugincore/processor/ParameterData.h"

/** A bare processor that only owns host parameters, so the mapping models can
    be given a real parameter state without the engine. */
class StubProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Stub"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** A record the way the processor builds one for an engine parameter. */
inline KRUtilities::ParameterData engineRecord (const juce::String& id, float minValue, float maxValue,
                                                int engineIndex)
{
    KRUtilities::ParameterData r;
    r.id = r.name = id;
    r.minValue = r.macroMin = minValue;
    r.maxValue = r.macroMax = maxValue;
    r.defaultValue = minValue;
    r.sentToEngine = true;
    r.engineIndex = engineIndex;
    return r;
}

inline KRUtilities::ParameterData baseRecord (const juce::String& id, float maxValue, float defaultValue,
                                              float macroMax, int engineIndex, bool buttons)
{
    KRUtilities::ParameterData r;
    r.id = r.name = id;
    r.minValue = 0.0f;
    r.maxValue = maxValue;
    r.defaultValue = defaultValue;
    r.buttonControlled = buttons;
    r.engineIndex = engineIndex;
    r.macroMax = macroMax;
    return r;
}

/** A short parameter list shaped like the synth's: a few engine parameters, then
    the six base parameters in their order. */
inline std::vector<KRUtilities::ParameterData> makeParameterList()
{
    return { engineRecord ("Amp1 Attack", 0.0f, 100.0f, 0),
             engineRecord ("Filter1 Env Attack", 0.0f, 1.0f, 1),
             engineRecord ("Filter1 Frequency", 20.0f, 20000.0f, 2),
             engineRecord ("1group_Selection", 0.0f, 6.0f, 3),
             baseRecord ("Mod-Wheel", 127.0f, 0.0f, 127.0f, -1, false),
             baseRecord ("PitchBend", 1024.0f, 512.0f, 1024.0f, -1, false),
             baseRecord ("Macro 1", 64.0f, 0.0f, 0.0f, 0, true),
             baseRecord ("Macro 2", 64.0f, 0.0f, 0.0f, 0, true),
             baseRecord ("Macro 3", 64.0f, 0.0f, 0.0f, 0, true),
             baseRecord ("Macro 4", 64.0f, 0.0f, 0.0f, 0, true) };
}

/** A processor with host parameters built from `makeParameterList` and its
    parameter state "enginewrapperstate". */
struct ParameterStateFixture
{
    ParameterStateFixture()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        std::vector<KRUtilities::EngineParameterSpec> specs;

        for (const auto& r : parameters)
            if (r.sentToEngine)
                specs.push_back ({ r.id, r.minValue, r.maxValue, r.defaultValue, 0.0f });

        KRUtilities::HostParameterLayout::addEngineParameters (layout, specs, {}, parametersById);
        KRUtilities::HostParameterLayout::addBaseParameters (layout, parameters, parametersById);
        state = std::make_unique<juce::AudioProcessorValueTreeState> (processor, nullptr, "enginewrapperstate",
                                                                      std::move (layout));
    }

    /** A second parameter state holding a copy of `tree`, the way the state and
        preset readers hand a loaded tree to the maps. */
    std::unique_ptr<juce::AudioProcessorValueTreeState> makeLoadedState (const juce::ValueTree& tree)
    {
        auto loaded = std::make_unique<juce::AudioProcessorValueTreeState> (otherProcessor, nullptr);
        loaded->state = tree;
        return loaded;
    }

    /** The tree after a trip through XML text, as stored files carry it. */
    static juce::ValueTree throughXml (const juce::ValueTree& tree)
    {
        const auto text = tree.createXml()->toString();
        return juce::ValueTree::fromXml (*juce::parseXML (text));
    }

    std::vector<KRUtilities::ParameterData> parameters = makeParameterList();
    StubProcessor processor, otherProcessor;
    KRUtilities::ParametersById parametersById;
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;
};
