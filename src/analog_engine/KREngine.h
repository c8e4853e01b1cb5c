#pragma once

#include "analog_engine/KREngineBase.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace juce
{
class RangedAudioParameter;
}

/** The synthesis engine as the processor and the editor see it.

    The processor never talks to a concrete synthesiser: it prepares, resets and
    renders the engine, feeds it notes, and exchanges parameter values with it
    in normalised form (0..1), addressing parameters by their engine index.
    The list operations tell the processor and the editor how to present the
    parameters.

    Threads: setSampleRate, reset, process and the note calls are driven by the
    processor's audio path; parameter writes and the list operations come from
    the message thread. Implementations must let the two meet without a lock on
    the audio thread.

    The order of the virtual operations below is part of the interface: keep it.
*/
class KREngine
{
public:
    /** What one radio button of the editor selects for a selector parameter. */
    struct RadioButtonDescription
    {
        /** Option identifier naming the button. Points at a string that lives
            as long as the program; never owned. */
        const juce::String* optionId = nullptr;

        /** The parameter value (in its own units) the button selects. The
            button shows as on while the parameter's value, rounded to the
            nearest integer, equals it. */
        int buttonValue = 0;

        /** When true, turning the button off sets the parameter to offValue;
            otherwise turning it off changes nothing. */
        bool usesOffValue = false;
        int offValue = -1;

        /** When true the button takes the value it sends from valueFunction and
            its on-state from isOnFunction, and buttonValue is not read. */
        bool useValueFunctions = false;
        std::function<int (const std::map<juce::String, juce::RangedAudioParameter*>&)> valueFunction;
        std::function<bool (int roundedParameterValue)> isOnFunction;
    };

    /** Parameter identifier -> the radio buttons of that parameter. Entries of
        one key keep their insertion order. */
    using RadioButtonMap = std::multimap<juce::String, RadioButtonDescription>;

    virtual ~KREngine() = default;

    /** Prepares rendering for the device rate; ends with reset(). Called before
        the first process(). */
    virtual void setSampleRate (float deviceRate) = 0;

    /** Silences the engine and marks every parameter changed; values are kept. */
    virtual void reset() = 0;

    /** Queues a note-on for the next engine block. */
    virtual void noteOn (char channel, char note, char velocity) = 0;

    /** Queues a note-off; a key that is not held is ignored. */
    virtual void noteOff (char channel, char note) = 0;

    /** Same as the two-argument form; the release velocity is not used. */
    virtual void noteOff (char channel, char note, char velocity);

    /** Sets parameter `index` (0..getNumParams()-1) from its normalised value. */
    virtual void setParameterUnmapped (int index, float normalised) = 0;

    /** The normalised value of parameter `index`. */
    virtual float getParameterUnmapped (int index) = 0;

    /** Overwrites numSamples samples of left and right with the engine's output
        at the device rate. `bpm` is the host tempo. */
    virtual void process (float* left, float* right, int numSamples, double bpm, double position) = 0;

    /** Same as the five-argument form; the last argument is not used. */
    virtual void process (float* left, float* right, int numSamples, double bpm, double position, char);

    /** A copy of the whole record of parameter `index`. */
    virtual KREngineBase::Parameter getParamByIndex (int index) const = 0;

    virtual int getNumParams() const = 0;

    /** Identifiers of parameters the processor must not expose. Default: none. */
    virtual juce::StringArray getBlacklistedParams() const;

    /** Identifiers of parameters the editor drives with buttons. */
    virtual juce::StringArray getParamsControlledByButtons() const = 0;

    /** Identifiers whose normalised value the processor inverts (1 - v) on its
        way to the engine. Default: none. */
    virtual juce::StringArray getParamsWithFlippedValue() const;

    /** Identifiers whose tooltip shows the current value. */
    virtual juce::StringArray getParamsWithTooltipValue() const = 0;

    /** The display form of an identifier. Default: the identifier unchanged. */
    virtual juce::String getNameTrimmed (juce::String& name);

    /** Which editor button selects which value of which parameter. */
    virtual RadioButtonMap getRadioButtonMap() const = 0;

    /** MIDI all-sound-off: every note stops sounding now, without waiting for
        its release. Default: reset(). An engine that can fade its voices out
        instead of cutting them (a click) does so. */
    virtual void allSoundOff();

    /** The calling thread (the processor's audio thread, at the start of each
        block) is the one that renders: the notes it sends until its next
        process() call may take a path reserved for that thread. Default:
        nothing, for an engine that takes notes from any thread alike. */
    virtual void claimRenderThread() noexcept;

    /** The render thread, before the reset that ends a sound (a preset load
        replaced it): every key goes up and every sounding voice fades out
        within a few milliseconds, as for allSoundOff, so that the reset,
        made once isFadingOut() is false, cuts nothing. Default: nothing, for
        an engine that cannot fade (its reset cuts). */
    virtual void beginFadeOut() noexcept;

    /** The render thread: whether a voice still fades out after
        beginFadeOut() or allSoundOff(). Default: false. */
    virtual bool isFadingOut() const noexcept;

    /** The render thread, between two process() calls: no voice sounds and
        no note waits to start, so that new parameter values written now
        change nothing that is heard. Default: false, for an engine that
        cannot tell. */
    virtual bool isSilent() const noexcept;
};
