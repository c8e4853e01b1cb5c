#include "plugincore/processor/AudioProcessorBase.h"

#include "platform/UntrustedXml.h"

// The plug-in state: one XML document ("someXmlTag" in this product) holding a
// copy of the parameter state tree with the editor size, the current preset
// and the mapping trees, followed by the engine data; framed by the
// framework's binary format ("VC2!", length, text, zero byte).

namespace KRPluginCore
{
namespace
{
/** The framework's `getXmlFromBinary`, with the text going through the
    guarded reader: the state comes from outside (a settings file). */
std::unique_ptr<juce::XmlElement> readFramedXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!" read little-endian

    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return nullptr;

    return platform::untrustedxml::parse (juce::addBytesToPointer (data, 8),
                                          static_cast<size_t> (juce::jmin (sizeInBytes - 8, length)));
}
} // namespace

void AudioProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    // A state asked for before the default preset was loaded would carry the
    // initial sound under the name of whatever preset index 0 is: load it now,
    // so the saved name and index always describe the saved values.
    handleUpdateNowIfNeeded();

    macroMap.saveState (*valueTreeState);
    midiMap.saveState (*valueTreeState);
    parameterMap.saveState (*valueTreeState);
    addMiscTreesToApvtsState();

    auto state = valueTreeState->copyState();
    state.setProperty ("windowWidth", static_cast<double> (editorWidth.load()), nullptr);
    state.setProperty ("windowHeight", static_cast<double> (editorHeight.load()), nullptr);

    auto info = state.getChildWithName ("PresetInfo");
    if (! info.isValid())
    {
        info = juce::ValueTree ("PresetInfo");
        state.appendChild (info, nullptr);
    }

    describeCurrentPreset (info);

    juce::XmlElement root (getXmlTagName());
    if (auto stateXml = state.createXml())
        root.addChildElement (stateXml.release());
    if (auto engineData = getEngineDataAsXml())
        root.addChildElement (engineData.release());

    copyXmlToBinary (root, destData);
}

void AudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    beginLoadingGuard();

    auto root = readFramedXml (data, sizeInBytes);
    if (root != nullptr && ! root->getTagName().equalsIgnoreCase (getXmlTagName()))
        root.reset();

    if (root != nullptr)
        pendingDefaultPresetActive = false;

    loadDocument (root.get(), LoadSource::pluginState);
}

void AudioProcessorBase::restoreEditorAndPreset (juce::ValueTree& saved)
{
    editorWidth.store (static_cast<float> (static_cast<double> (saved.getProperty ("windowWidth", 0.0))));
    editorHeight.store (static_cast<float> (static_cast<double> (saved.getProperty ("windowHeight", 0.0))));

    auto info = saved.getChildWithName ("PresetInfo");
    if (! info.isValid())
    {
        info = juce::ValueTree ("PresetInfo");
        saved.appendChild (info, nullptr);
    }

    // By name and bank: the library may number its presets differently now,
    // or have lost the preset.
    restoreCurrentPreset (info);
}
} // namespace KRPluginCore
