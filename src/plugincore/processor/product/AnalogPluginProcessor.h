#pragma once

#include "analog_engine/Analog.h"
#include "plugincore/processor/AudioProcessorBase.h"

#include <functional>
#include <memory>

/** The synth's audio processor: the processor base around the analog engine.

    Made once per run by the standalone holder through
    `createAnalogPluginProcessor` (see PluginFactory.h), which completes it
    with `initialiseForHost`. Its parameter list is the engine's 165
    parameters in engine index order, then "Mod-Wheel", "PitchBend" and
    "Macro 1" to "Macro 4": 171 records and 171 host parameters.
*/
class AnalogPluginProcessor final : public KRPluginCore::AudioProcessorBase
{
public:
    AnalogPluginProcessor();
    ~AnalogPluginProcessor() override;

    const juce::String getName() const override { return "Velmora"; }

    /** Makes the synth's editor on the processor it is given. The processor
        knows no editor itself (the editor libraries build on this one): the
        program gives it the synth panel editor (standalone/ProcessorFactory.h),
        a test what it needs. */
    using EditorMaker = std::function<std::unique_ptr<juce::AudioProcessorEditor> (AnalogPluginProcessor&)>;

    /** Set before an editor is asked for; none makes a processor without an
        editor (`hasEditor` false). Message thread. */
    EditorMaker makeEditor;

    bool hasEditor() const override { return makeEditor != nullptr; }

    /** The editor `makeEditor` makes, or null without a maker; the caller owns it. */
    juce::AudioProcessorEditor* createEditor() override;

    /** False for "PitchBend", "Mod-Wheel" and anything starting with the section
        selector "1group_Selection" (exact, case-sensitive); true otherwise. */
    bool isMacroMappable (const juce::String& id) const override;

    void releaseKeyState() override;

    juce::AudioProcessorValueTreeState::ParameterLayout
        createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;

    /** "PitchBend" and "Mod-Wheel" moved in the parameter tree: as `onWheelMoved`. */
    void onParamUpdated (const juce::String& id, juce::RangedAudioParameter* parameter) override;

    /** The wheels go straight into the engine's bend (in semitones, scaled by
        "Keyboard Pitch Bend Range") and wheel amount: atomics only. */
    void onWheelMoved (int wheel, float value) noexcept override;

    const juce::String& getXmlTagName() const override { return xmlTagName; }
    juce::String getStateName() const override { return "enginewrapperstate"; }

    /** "EngineData" holding "CommonData": one attribute per engine parameter,
        in engine index order, named by the parameter name without spaces. */
    std::unique_ptr<juce::XmlElement> getEngineDataAsXml() override;

    /** Applies "CommonData" attributes by position to engine parameters 0..164.
        Values from files are clamped to each parameter's range and rounded to
        its step; a missing or non-numeric attribute keeps the current value. */
    void loadEngineDataFromXml (juce::XmlElement* engineData) override;

    /** The parameter list: one record per engine parameter that is not
        blacklisted, in engine index order, then the six base records. */
    static std::vector<KRUtilities::ParameterData> buildParameterList();

    /** Text functions of the base parameters. */
    static juce::String valueToTextFunction (float value);
    static float textToValueFunction (const juce::String& text);

    /** Set until the first editor has shown the splash window. */
    bool splashPending = true;
    const juce::String xmlTagName { "someXmlTag" };
    Analog synthEngine;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalogPluginProcessor)
};
