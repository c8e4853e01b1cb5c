#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A slider that is never shown, bound to a parameter: how a page turns a
    drop-down choice or a switch of its own into a parameter value (the page
    sets the slider and the attachment carries the value on), and how it
    mirrors that parameter.

    Pages set these sliders with a synchronous notification: every parameter
    change makes every page refresh (asynchronously), and a refresh that came
    between the slider's new value and an asynchronous notification would put
    the old value back before the attachment had carried the new one, so the
    player's choice would be lost.

    The attachment is declared after the slider, so it lets go of the slider
    before the slider goes. */
struct HiddenSlider
{
    explicit HiddenSlider (const juce::String& name) : slider (name) {}

    /** Binds the slider to `parameter`, adds it to `page` as a hidden child and,
        when given, makes `listener` its listener. */
    void bind (juce::RangedAudioParameter& parameter, juce::Component& page, juce::Slider::Listener* listener = nullptr)
    {
        attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, slider);
        page.addChildComponent (slider);
        if (listener != nullptr)
            slider.addListener (listener);
    }

    juce::Slider slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};

/** A button that is never shown, following an on/off parameter: its toggle
    state changes (with a click message to its listeners) whenever the
    parameter does. */
struct HiddenButton
{
    explicit HiddenButton (const juce::String& name) : button (name) {}

    void bind (juce::RangedAudioParameter& parameter, juce::Component& page, juce::Button::Listener* listener)
    {
        page.addChildComponent (button);
        attachment = std::make_unique<juce::ButtonParameterAttachment> (parameter, button);
        button.addListener (listener);
    }

    juce::TextButton button;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
};

/** A part of a page with an on/off parameter of its own: the hidden button
    that follows the parameter, and the cover that darkens the part and takes
    its clicks while it is off. */
struct SectionSwitch
{
    explicit SectionSwitch (const juce::String& parameterId) : follower (parameterId) {}

    bool isOn() const { return follower.button.getToggleState(); }

    HiddenButton follower;
    juce::Label cover;
};
