/*
 * Builds the synth's parameter records and host layout from a throwaway Analog engine, and routes
 * the pitch-bend and mod-wheel parameters into the live engine. buildParameterList turns the
 * engine metadata into ParameterData records without the blacklisted parameters.
 * createParameterLayout turns the same metadata into host specs and passes the blacklist along.
 * onParamUpdated forwards wheel changes to onWheelMoved, which converts them into engine units.
 */
#include "plugincore/processor/product/AnalogPluginProcessor.h"

#include "plugincore/processor/BaseParameters.h"

#include <cmath>

namespace
{
// A record kept on the processor side and not sent to the engine: its range starts at 0, the id is
// also its name, and its macro range runs from 0 to macroMax.
KRUtilities::ParameterData baseRecord (const juce::String& id, float maxValue, float defaultValue, bool buttonControlled,
                                       int engineIndex, float macroMax)
{
    KRUtilities::ParameterData record;
    record.id = id;
    record.minValue = 0.0f;
    record.maxValue = maxValue;
    record.defaultValue = defaultValue;
    record.name = id;
    record.sentToEngine = false;
    record.buttonControlled = buttonControlled;
    record.engineIndex = engineIndex;
    record.macroMin = 0.0f;
    record.macroMax = macroMax;
    return record;
}
} // namespace

AnalogPluginProcessor::AnalogPluginProcessor()
    : AudioProcessorBase (buildParameterList(), synthEngine)
{
}

AnalogPluginProcessor::~AnalogPluginProcessor() = default;

std::vector<KRUtilities::ParameterData> AnalogPluginProcessor::buildParameterList()
{
    // A separate engine that is only read for metadata; this runs from the base-class initializer,
    // before the synthEngine member is constructed.
    Analog temporary;
    const auto count = temporary.getNumParams();
    const auto blacklist = temporary.getBlacklistedParams();
    const auto buttons = temporary.getParamsControlledByButtons();
    const auto flipped = temporary.getParamsWithFlippedValue();
    const auto tooltips = temporary.getParamsWithTooltipValue();

    std::vector<KRUtilities::ParameterData> list;
    // Six extra slots for the mod wheel, pitch bend and four macro records appended below.
    list.reserve (static_cast<size_t> (count) + 6);

    for (int i = 0; i < count; ++i)
    {
        const auto parameter = temporary.getParamByIndex (i);
        juce::String name (parameter.name);
        const auto trimmed = temporary.getNameTrimmed (name);

        // The blacklist is matched on the full name, but the button, flipped and tooltip sets are
        // matched on the trimmed name.
        if (blacklist.contains (name))
            continue;

        KRUtilities::ParameterData record;
        record.id = name;
        record.minValue = parameter.minValue;
        record.maxValue = parameter.maxValue;
        record.defaultValue = parameter.defaultValue;
        record.name = name;
        record.sentToEngine = true;
        record.buttonControlled = buttons.contains (trimmed);
        // The record keeps the engine's own index, so once anything is blacklisted a record's list
        // position and its engineIndex differ.
        record.engineIndex = i;
        record.macroMin = parameter.minValue;
        record.macroMax = parameter.maxValue;
        record.inverted = flipped.contains (trimmed);
        record.showsValueInTooltip = tooltips.contains (trimmed);
        list.push_back (record);
    }

    list.push_back (baseRecord (KRBaseParameters::modWheelID, 127.0f, 0.0f, false, -1, 127.0f));
    // Pitch bend spans 0 to 1024 and defaults to 512, the value that onWheelMoved turns into zero
    // bend.
    list.push_back (baseRecord (KRBaseParameters::pitchBendID, 1024.0f, 512.0f, false, -1, 1024.0f));
    for (const auto& macro : { KRBaseParameters::macro1ID, KRBaseParameters::macro2ID,
                               KRBaseParameters::macro3ID, KRBaseParameters::macro4ID })
        list.push_back (baseRecord (macro, 64.0f, 0.0f, true, 0, 0.0f));

    return list;
}

juce::AudioProcessorValueTreeState::ParameterLayout
    AnalogPluginProcessor::createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    Analog temporary;
    std::vector<KRUtilities::EngineParameterSpec> specs;

    for (int i = 0; i < temporary.getNumParams(); ++i)
    {
        const auto parameter = temporary.getParamByIndex (i);
        juce::String name (parameter.name);
        specs.push_back ({ temporary.getNameTrimmed (name), parameter.minValue, parameter.maxValue,
                           parameter.defaultValue, parameter.step });
    }

    KRUtilities::HostParameterLayout::addEngineParameters (layout, specs, temporary.getBlacklistedParams(), parametersById);
    KRUtilities::HostParameterLayout::addBaseParameters (layout, parameterMap.parameterRanges, parametersById);
    // The caller's layout is moved into the result, so the caller should not use it afterwards.
    return std::move (layout);
}

juce::String AnalogPluginProcessor::valueToTextFunction (float value)
{
    return KRUtilities::HostParameterLayout::valueToText (value);
}

float AnalogPluginProcessor::textToValueFunction (const juce::String& text)
{
    return KRUtilities::HostParameterLayout::textToValue (text);
}

//==============================================================================
bool AnalogPluginProcessor::isMacroMappable (const juce::String& id) const
{
    return id != KRBaseParameters::pitchBendName
        && id != KRBaseParameters::modWheelName
        && ! id.startsWith ("1group_Selection");
}

void AnalogPluginProcessor::releaseKeyState()
{
    requestHeldNotesRelease();
}

void AnalogPluginProcessor::onParamUpdated (const juce::String& id, juce::RangedAudioParameter*)
{
    // IDs are compared ignoring case, and the value is read back from the parameter tree rather
    // than from the parameter passed in.
    if (id.equalsIgnoreCase (KRBaseParameters::pitchBendID))
        onWheelMoved (pitchBendWheel, getFloatValue (KRBaseParameters::pitchBendID));
    else if (id.equalsIgnoreCase (KRBaseParameters::modWheelID))
        onWheelMoved (modWheel, getFloatValue (KRBaseParameters::modWheelID));
}

void AnalogPluginProcessor::onWheelMoved (int wheel, float value) noexcept
{
    if (wheel == pitchBendWheel)
    {
        // trunc(value)·32 − 16384 maps 0…1024 onto −16384…16384. For example, 512 gives 0 and 768
        // gives 8192, which is half the range, so a bend range of 2 gives +1 semitone.
        const auto bend = static_cast<int> (std::trunc (value) * 32768.0f * (1.0f / 1024.0f)) - 16384;
        const auto range = synthEngine.getParameterTable().getValue (AnalogParam::keyboardPitchBendRange);
        synthEngine.setPitchBendSemitones (static_cast<float> (bend) * (1.0f / 16384.0f) * range);
    }
    else if (wheel == modWheel)
    {
        // Fractions are dropped, and 127 gives 127/128 ≈ 0.992, so a full wheel stays just under
        // 1.
        const auto amount = static_cast<unsigned char> (static_cast<int> (value));
        synthEngine.setModWheelAmount (static_cast<float> (amount) * (1.0f / 128.0f));
    }
}

juce::AudioProcessorEditor* AnalogPluginProcessor::createEditor()
{
    // The editor is released from its unique_ptr, so the caller owns it.
    return makeEditor != nullptr ? makeEditor (*this).release() : nullptr;
}
