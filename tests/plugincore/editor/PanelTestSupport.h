#pragma once

#include "ShellEditorFixture.h"
#include "support/MouseEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace editortest
{
/** Enters `text` into `slider`'s value field as a confirmed edit does (the
    field tells the slider, which takes the value inside a drag). */
inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
    {
        if (auto* field = dynamic_cast<juce::Label*> (child))
        {
            field->setText (text, juce::sendNotificationSync);
            return;
        }
    }

    FAIL() << "the slider has no value field";
}

/** Renames through `label` as a confirmed edit does. */
inline void typeInto (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::sendNotificationSync);
}

/** One controller message through a real audio block, then the message
    thread's part (the hand-overs applied). */
inline void sendController (AnalogPluginProcessor& processor, int channel, int number, int value)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 0);
    processor.processBlock (buffer, midi);
    processor.handleAudioThreadRequests();
}

/** The value the engine holds for parameter `id`, after one more block (the
    engine takes changes at its next block). */
inline float engineValueOf (AnalogPluginProcessor& processor, const juce::String& id)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    const auto* record = processor.parameterMap.findRange (id);
    return processor.synthEngine.getParamByIndex (record->engineIndex).value;
}
} // namespace editortest
