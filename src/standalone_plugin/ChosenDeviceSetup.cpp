/*
 * Holds the player's chosen device set-up as an owned XML copy: audio attributes on the element,
 * one MIDIINPUT child per chosen MIDI input. pickAudio swaps the attributes and keeps the inputs.
 * pickInput and followOfferedInputs change only the children, reading them through chosenInputs,
 * which deduplicates, and writing them through setInputs. describe and audioDeviceOf convert
 * between a manager set-up and that XML.
 */
#include "standalone_plugin/ChosenDeviceSetup.h"

namespace standalone
{
namespace
{
// Each child with this tag holds one chosen MIDI input as name and identifier attributes.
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

} // namespace

void ChosenDeviceSetup::begin (const juce::XmlElement* saved)
{
    // A deep copy, so later edits never touch the caller's element; null means nothing is chosen.
    chosen = saved != nullptr ? std::make_unique<juce::XmlElement> (*saved) : nullptr;
}

void ChosenDeviceSetup::pickAudio (const juce::XmlElement& audio)
{
    // Read before the element is replaced: only the attributes of `audio` are copied, so its
    // children are dropped and the old inputs are written back.
    const auto inputs = chosenInputs();
    chosen = std::make_unique<juce::XmlElement> (audio.getTagName());

    for (int i = 0; i < audio.getNumAttributes(); ++i)
        chosen->setAttribute (audio.getAttributeName (i), audio.getAttributeValue (i));

    setInputs (inputs);
}

void ChosenDeviceSetup::pickInput (const juce::MidiDeviceInfo& input, bool on)
{
    auto inputs = chosenInputs();
    // Drops every record naming the same input, so turning one on again moves it to the end of the
    // list.
    inputs.removeIf ([&input] (const auto& known) { return sameInput (known, input); });

    if (on)
        inputs.add (input);

    if (chosen == nullptr)
        chosen = std::make_unique<juce::XmlElement> ("DEVICESETUP");

    setInputs (inputs);

    // Nothing chosen before, and nothing now.
    if (chosen->getNumAttributes() == 0 && chosen->getNumChildElements() == 0)
        chosen = nullptr;
}

void ChosenDeviceSetup::followOfferedInputs (const juce::Array<juce::MidiDeviceInfo>& offered)
{
    juce::Array<juce::MidiDeviceInfo> inputs;

    // Each chosen input takes the offered record matching it, so one stored by name alone gains
    // the offered identifier; inputs not offered stay as stored, and addInput merges any that now
    // coincide.
    for (const auto& input : chosenInputs())
    {
        const auto* now = findIn (offered, input);
        addInput (inputs, now != nullptr ? *now : input);
    }

    // Rewritten only on a difference; with nothing chosen both lists are empty, so setInputs is
    // never reached with a null element.
    if (inputs != chosenInputs())
        setInputs (inputs);
}

void ChosenDeviceSetup::setInputs (const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    // Old children go first so the element holds exactly `inputs`; `chosen` must not be null here.
    chosen->deleteAllChildElementsWithTagName (midiInputTag);

    for (const auto& input : inputs)
    {
        auto* element = chosen->createNewChildElement (midiInputTag);
        element->setAttribute ("name", input.name);
        element->setAttribute ("identifier", input.identifier);
    }
}

std::unique_ptr<juce::XmlElement> ChosenDeviceSetup::describe (const juce::String& type,
                                                               const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                                                               juce::AudioIODevice* open)
{
    // The type and both names are always written, empty ones included; rate, buffer size and
    // channels are written only with an open device.
    auto element = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    element->setAttribute ("deviceType", type);
    element->setAttribute ("audioOutputDeviceName", setup.outputDeviceName);
    element->setAttribute ("audioInputDeviceName", setup.inputDeviceName);

    if (open != nullptr)
    {
        element->setAttribute ("audioDeviceRate", open->getCurrentSampleRate());

        // Left out while it is the device's default, so reading it back keeps the set-up's own
        // default.
        if (open->getDefaultBufferSize() != open->getCurrentBufferSizeSamples())
            element->setAttribute ("audioDeviceBufferSize", open->getCurrentBufferSizeSamples());

        // Channel masks are stored as binary strings, and only when they are not the defaults.
        if (! setup.useDefaultInputChannels)
            element->setAttribute ("audioDeviceInChans", setup.inputChannels.toString (2));

        if (! setup.useDefaultOutputChannels)
            element->setAttribute ("audioDeviceOutChans", setup.outputChannels.toString (2));
    }

    return element;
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
    // Two passes: an identifier match anywhere wins over an earlier name match; an input without
    // an identifier goes straight to names.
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

    // No device named means no audio choice, whatever else the element holds.
    if (device.inputDeviceName.isEmpty() && device.outputDeviceName.isEmpty())
        return std::nullopt;

    device.bufferSize = setup.getIntAttribute ("audioDeviceBufferSize", device.bufferSize);
    device.sampleRate = setup.getDoubleAttribute ("audioDeviceRate", device.sampleRate);
    // A missing mask parses as "11", channels 0 and 1, and the matching use-default flag is then
    // set.
    device.inputChannels.parseString (setup.getStringAttribute ("audioDeviceInChans", "11"), 2);
    device.outputChannels.parseString (setup.getStringAttribute ("audioDeviceOutChans", "11"), 2);
    device.useDefaultInputChannels = ! setup.hasAttribute ("audioDeviceInChans");
    device.useDefaultOutputChannels = ! setup.hasAttribute ("audioDeviceOutChans");

    return std::make_pair (setup.getStringAttribute ("deviceType"), device);
}
} // namespace standalone
