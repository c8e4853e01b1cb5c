#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "analog_engine/KREngine.h"
#include "plugincore/processor/HostParameterLayout.h"
#include "plugincore/processor/MidiMap.h"
#include "plugincore/processor/HeldNotes.h"
#include "plugincore/processor/ProgramChangeWait.h"

namespace KRPluginCore
{
class AudioProcessorBase;

/** The processor's MIDI dispatcher: turns one block's MIDI into engine note
    events and base-parameter changes. It has no voices and no sounds; it is a
    `juce::Synthesiser` only for the shape of its handlers.

    Rules, per message:
      - note-on: the note joins `heldNotes`; the engine gets (channel - 1, note,
        velocity x 127 rounded: the MIDI velocity), all three as 8-bit values;
      - note-off: the note leaves `heldNotes`; the engine gets (channel - 1, note);
      - pitch wheel: "PitchBend" takes wheel / 16383 (normalised);
      - controller 1: "Mod-Wheel" takes value / 127 (normalised);
      - all-notes-off (123): every held note is released through the engine's
        envelopes; all-sound-off (120): the same, then the engine's
        `allSoundOff` silences what still sounds within a few milliseconds
        (a fade, not a click). Either arrives on any channel and acts on all,
        as the engine ignores channels. A player whose keyboard or sequencer
        sends these must not be left with stuck notes;
      - program change: handed to the message thread, which selects the preset
        with that global index. The note-ons after it wait until that load is
        done (`ProgramChangeWait`). While notes sound the message thread
        first only reads the preset: once told it is read, the notes held
        before the change are released and everything sounding fades out
        (`KREngine::beginFadeOut`, a few milliseconds, not a cut) in the
        sound it was played with; the fade over is reported back, and only
        then is the preset loaded. Then the engine is reset, and the waiting
        notes start with the sound it chose (one released meanwhile plays as
        long as it was held). Their keys show at once, and note-offs reach
        the engine at once;
      - everything else (other controllers, pedals, aftertouch) reaches nothing:
        there are no voices to tell.

    A wheel change is written into its parameter and handed to the
    processor's `onWheelMoved` hook at once (both found when the processor is
    initialised, so no name is looked up per message); the parameter's
    listeners are told on the message thread.

    Threads: `dispatch` and the handlers run on the audio thread inside the
    processor's block; `releaseAllHeldNotes` and `continueAfterProgramChange`
    are called by the processor at the start of a block,
    `startNotesAfterProgramChange` before each chunk it renders. Nothing here locks,
    allocates or throws.
*/
class DummySynth : public juce::Synthesiser
{
public:
    DummySynth (KREngine& engine, AudioProcessorBase& processor,
                KRUtilities::ParametersById& parametersById, KRUtilities::MidiMap& midiMap);
    ~DummySynth() override;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) noexcept override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) noexcept override;
    void handlePitchWheel (int midiChannel, int wheelValue) noexcept override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) noexcept override;
    void handleProgramChange (int midiChannel, int programNumber) noexcept override;

    /** Message thread, before the first block: the two wheel parameters (null
        for one the processor does not have, whose messages then do nothing). */
    void setWheelParameters (juce::AudioParameterFloat* pitchBend, juce::AudioParameterFloat* modWheel) noexcept;

    /** Audio thread: hands the events from `next` up to `last` whose sample
        position lies before `end`, in buffer order, to the rules above;
        returns the first event not handed over. The processor calls it
        before each chunk it renders, so every message takes effect where it
        falls in the block. (The framework's renderNextBlock would split the
        block under the synthesiser's lock, which guards voices this
        dispatcher does not have.) */
    juce::MidiBufferIterator dispatch (juce::MidiBufferIterator next, juce::MidiBufferIterator last, int end) noexcept;

    /** Audio thread: a note-off on every engine channel 0..15 for every held
        note, lowest note first; then nothing is held, and no note waits for
        a program change's load. */
    void releaseAllHeldNotes() noexcept;

    /** Audio thread, at the start of each block of `blockSamples`: once the
        load a program change asked for is reported, or the notes after it
        have waited `ProgramChangeWait::maxWaitSeconds`, what the program
        change does at its place happens, and the waiting notes start (after
        the fade of a replaced sound: see `startNotesAfterProgramChange`). */
    void continueAfterProgramChange (int blockSamples) noexcept;

    /** Audio thread, before each chunk the processor renders, `offset`
        samples into the block: the waiting notes start as soon as they may
        (the fade of the sound a load replaced is over, the load reported
        meanwhile), not a block later. */
    void startNotesAfterProgramChange (int offset) noexcept;

    /** While no block runs (the processor is being prepared): nothing held,
        nothing waiting. */
    void forgetNotes() noexcept;

    KREngine& engine;
    AudioProcessorBase& processor;
    KRUtilities::ParametersById* parametersById;
    KRUtilities::MidiMap& midiMap;
    HeldNotes heldNotes;

protected:
    void handleMidiEvent (const juce::MidiMessage& message) noexcept override;

private:
    void moveWheel (int wheel, juce::AudioParameterFloat* parameter, float normalised) noexcept;
    void releaseOnEveryChannel (int note) noexcept;
    void startNote (int note, int midiChannel, int engineVelocity) noexcept;

    ProgramChangeWait programChangeWait;

    juce::AudioParameterFloat* pitchBendParameter = nullptr;
    juce::AudioParameterFloat* modWheelParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DummySynth)
};
} // namespace KRPluginCore
