#include "standalone_plugin/ChosenDeviceSetup.h"

namespace standalone
{
namespace
{
const juce::Identifier midiInputTag { "MIDIINPUT" };

juce::MidiDeviceInfo inputOf (const juce::XmlElement& element)
{
    return { element.getStringAttribute ("name"), element.getStringAttribute ("identifier") };
}

/** Whether two records name the same input: the same identifier, or the
    same name where one of them has no identifier. */
bool sameInput (const juce::MidiDeviceInfo& a, const juce::MidiDeviceInfo& b)
{
    if (a.identifier.isNotEmpty() && b.identifier.isNotEmpty())
        return a.identifier == b.identifier;

    return a.name == b.name;
}

/** Adds `input` to `inputs` unless it is there; a record with an
    identifier replaces one of the same name without. */
void addInput (juce::Array<juce::MidiDeviceInfo>& inputs, const juce::MidiDeviceInfo& input)
{
    for (auto& known : inputs)
    {
        if (sameInput (known, input))
        {
            if (known.identifier.isEmpty())
                known = input;
            return;
        }
    }

    inputs.add (input);
}

/** The set-up's audio device: its attributes, without the children. */
std::unique_ptr<juce::XmlElement> audioPartOf (const juce::XmlElement* setup)
{
    if (setup == nullptr)
        return nullptr;

    auto part = std::make_unique<juce::XmlElement> (setup->getTagName());

    for (int i = 0; i < setup->getNumAttributes(); ++i)
        part->setAttribute (setup->getAttributeName (i), setup->getAttributeValue (i));

    return part;
}

bool sameAudio (const juce::XmlElement* a, const juce::XmlElement* b)
{
    return a == nullptr ? b == nullptr : b != nullptr && a->isEquivalentTo (b, false);
}

/** Whether the set-up names the device that plays now. */
bool namesDevice (const juce::XmlElement& setup, const juce::String& type, const juce::String& device)
{
    const auto audio = ChosenDeviceSetup::audioDeviceOf (setup);

    if (! audio.has_value() || device.isEmpty() || audio->first != type)
        return false;

    const auto& names = audio->second;
    return device == (names.outputDeviceName.isNotEmpty() ? names.outputDeviceName : names.inputDeviceName);
}
}

void ChosenDeviceSetup::begin (const juce::XmlElement* saved, const Look& now)
{
    chosen = saved != nullptr ? std::make_unique<juce::XmlElement> (*saved) : nullptr;
    remember (now);
}

void ChosenDeviceSetup::update (const Look& now)
{
    if (now.reported == nullptr)
    {
        remember (now);
        return;
    }

    // The manager's record of the audio device changes only when a device
    // is chosen, or when it is rewritten for a MIDI input: not when the
    // chosen device is opened again behind its back.
    const auto reportedAudio = audioPartOf (now.reported);
    const auto changed = ! sameAudio (reportedAudio.get(), reportedAudioBefore.get());
    const auto startedSince = now.deviceStarts != deviceStartsSeen;
    const auto takeAudio = chosen == nullptr
                        || (changed && (chosenDevicePlayed || (startedSince && namesDevice (*now.reported, now.playingType, now.playingDevice))));

    auto next = std::make_unique<juce::XmlElement> (*(takeAudio ? now.reported : chosen.get()));
    next->deleteAllChildElementsWithTagName (midiInputTag);

    // With nothing chosen, a record that names no device while none plays
    // nor played at the previous look was rewritten for a MIDI input: the
    // player chose no audio device (not "none"), so a start still opens
    // what it finds.
    if (chosen == nullptr && ! audioDeviceOf (*next).has_value() && now.playingDevice.isEmpty() && ! somethingPlayed)
        next->removeAllAttributes();

    juce::Array<juce::MidiDeviceInfo> inputs;

    for (const auto* element : now.reported->getChildWithTagNameIterator (midiInputTag))
        addInput (inputs, inputOf (*element));

    // A chosen input the system offers is kept under the name and
    // identifier it has now.
    for (const auto& input : chosenInputs())
    {
        const auto* offered = findIn (now.offeredInputs, input);

        if (offered == nullptr)
            addInput (inputs, input);
        else if (! openBefore.contains (offered->identifier) || now.openInputs.contains (offered->identifier))
            addInput (inputs, *offered);
    }

    // Any other children (a MIDI output, say) come with the audio device.
    for (const auto& input : inputs)
    {
        auto* element = next->createNewChildElement (midiInputTag);
        element->setAttribute ("name", input.name);
        element->setAttribute ("identifier", input.identifier);
    }

    chosen = std::move (next);
    remember (now);
}

bool ChosenDeviceSetup::chosenDevicePlays (const Look& now) const
{
    return chosen != nullptr && namesDevice (*chosen, now.playingType, now.playingDevice);
}

void ChosenDeviceSetup::remember (const Look& now)
{
    reportedAudioBefore = audioPartOf (now.reported);
    chosenDevicePlayed = chosenDevicePlays (now);
    somethingPlayed = now.playingDevice.isNotEmpty();
    deviceStartsSeen = now.deviceStarts;
    openBefore = now.openInputs;
}

juce::Array<juce::MidiDeviceInfo> ChosenDeviceSetup::chosenInputs() const
{
    juce::Array<juce::MidiDeviceInfo> inputs;

    if (chosen != nullptr)
        for (const auto* element : chosen->getChildWithTagNameIterator (midiInputTag))
            addInput (inputs, inputOf (*element));

    return inputs;
}

const juce::MidiDeviceInfo* ChosenDeviceSetup::findIn (const juce::Array<juce::MidiDeviceInfo>& devices,
                                                       const juce::MidiDeviceInfo& input)
{
    for (const auto& device : devices)
        if (input.identifier.isNotEmpty() && device.identifier == input.identifier)
            return &device;

    for (const auto& device : devices)
        if (device.name == input.name)
            return &device;

    return nullptr;
}

std::optional<std::pair<juce::String, juce::AudioDeviceManager::AudioDeviceSetup>>
    ChosenDeviceSetup::audioDeviceOf (const juce::XmlElement& setup)
{
    juce::AudioDeviceManager::AudioDeviceSetup device;

    if (const auto both = setup.getStringAttribute ("audioDeviceName"); both.isNotEmpty())
    {
        device.inputDeviceName = device.outputDeviceName = both;
    }
    else
    {
        device.inputDeviceName = setup.getStringAttribute ("audioInputDeviceName");
        device.outputDeviceName = setup.getStringAttribute ("audioOutputDeviceName");
    }

    if (device.inputDeviceName.isEmpty() && device.outputDeviceName.isEmpty())
        return std::nullopt;

    device.bufferSize = setup.getIntAttribute ("audioDeviceBufferSize", device.bufferSize);
    device.sampleRate = setup.getDoubleAttribute ("audioDeviceRate", device.sampleRate);
    device.inputChannels.parseString (setup.getStringAttribute ("audioDeviceInChans", "11"), 2);
    device.outputChannels.parseString (setup.getStringAttribute ("audioDeviceOutChans", "11"), 2);
    device.useDefaultInputChannels = ! setup.hasAttribute ("audioDeviceInChans");
    device.useDefaultOutputChannels = ! setup.hasAttribute ("audioDeviceOutChans");

    return std::make_pair (setup.getStringAttribute ("deviceType"), device);
}
} // namespace standalone
