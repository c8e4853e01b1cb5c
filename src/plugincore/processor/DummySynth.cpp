#include "plugincore/processor/DummySynth.h"

#include "plugincore/processor/AudioProcessorBase.h"
#include "plugincore/processor/ChannelMessages.h"

namespace KRPluginCore
{
namespace
{
constexpr int modWheelController = 1;
constexpr int allSoundOffController = 120;
constexpr int numEngineChannels = 16;

/** The framework's float velocity (the MIDI byte times the float nearest
    1/127) as the byte it came from. Rounded: truncated, 9, 13, 18, 26, 36,
    52, 72 and 104 came out one lower. */
int engineVelocity (float velocity) noexcept
{
    return juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f));
}
}

DummySynth::DummySynth (KREngine& e, AudioProcessorBase& p, KRUtilities::ParametersById& byId, KRUtilities::MidiMap& map)
    : engine (e), processor (p), parametersById (&byId), midiMap (map)
{
}

DummySynth::~DummySynth() = default;

juce::MidiBufferIterator DummySynth::dispatch (juce::MidiBufferIterator next, juce::MidiBufferIterator last, int end) noexcept
{
    for (; next != last; ++next)
    {
        const auto metadata = *next;
        if (metadata.samplePosition >= end)
            break;

        if (metadata.samplePosition >= 0 && isChannelMessage (metadata))
            handleMidiEvent (metadata.getMessage());
    }

    return next;
}

void DummySynth::handleMidiEvent (const juce::MidiMessage& message) noexcept
{
    const auto channel = message.getChannel();

    if (message.isNoteOn())
        noteOn (channel, message.getNoteNumber(), message.getFloatVelocity());
    else if (message.isNoteOff())
        noteOff (channel, message.getNoteNumber(), message.getFloatVelocity(), true);
    else if (message.isPitchWheel())
        handlePitchWheel (channel, message.getPitchWheelValue());
    else if (message.isController())
    {
        const auto controller = message.getControllerNumber();

        if (controller == allNotesOffController || controller == allSoundOffController)
        {
            releaseAllHeldNotes();
            if (controller == allSoundOffController)
                engine.allSoundOff();
        }
        else
        {
            handleController (channel, controller, message.getControllerValue());
        }
    }
    else if (message.isProgramChange())
        handleProgramChange (channel, message.getProgramChangeNumber());
}

void DummySynth::noteOn (int midiChannel, int midiNoteNumber, float velocity) noexcept
{
    heldNotes.insert (midiNoteNumber, midiChannel);
    const auto byte = engineVelocity (velocity);

    if (programChangeWait.isWaiting())
    {
        programChangeWait.holdNoteOn (midiNoteNumber, midiChannel, byte);
        return;
    }

    startNote (midiNoteNumber, midiChannel, byte);
}

void DummySynth::startNote (int note, int midiChannel, int engineVelocity) noexcept
{
    // A short note that waited for a program change may still be due for
    // its release: it ends before its key plays again.
    if (programChangeWait.takeLateRelease (note))
        engine.noteOff (static_cast<char> (midiChannel - 1), static_cast<char> (note));

    engine.noteOn (static_cast<char> (midiChannel - 1), static_cast<char> (note), static_cast<char> (engineVelocity));
}

void DummySynth::noteOff (int midiChannel, int midiNoteNumber, float, bool) noexcept
{
    heldNotes.erase (midiNoteNumber);

    // At once even while notes wait: it may release a note that sounds from
    // before the program change. (The engine ignores one for a key it does
    // not hold.)
    if (programChangeWait.isWaiting())
        programChangeWait.noteOff (midiNoteNumber);
    else
        programChangeWait.takeLateRelease (midiNoteNumber);

    engine.noteOff (static_cast<char> (midiChannel - 1), static_cast<char> (midiNoteNumber));
}

void DummySynth::setWheelParameters (juce::AudioParameterFloat* pitchBend, juce::AudioParameterFloat* modWheel) noexcept
{
    pitchBendParameter = pitchBend;
    modWheelParameter = modWheel;
}

void DummySynth::handlePitchWheel (int, int wheelValue) noexcept
{
    moveWheel (AudioProcessorBase::pitchBendWheel, pitchBendParameter, static_cast<float> (wheelValue) / 16383.0f);
    processor.audioMailbox.postPitchBendMoved();
}

void DummySynth::handleController (int, int controllerNumber, int controllerValue) noexcept
{
    if (controllerNumber != modWheelController)
        return;

    moveWheel (AudioProcessorBase::modWheel, modWheelParameter, static_cast<float> (controllerValue) / 127.0f);
    processor.audioMailbox.postModWheelMoved();
}

void DummySynth::handleProgramChange (int, int programNumber) noexcept
{
    // Selecting a preset reads files and rebuilds lists: message-thread work.
    // Until it is done, the notes that follow wait. While nothing sounds,
    // the preset may replace the sound at once.
    const bool silent = heldNotes.empty() && engine.isSilent();
    programChangeWait.begin (processor.audioMailbox.postProgramChange (programNumber, silent), heldNotes);
}

void DummySynth::continueAfterProgramChange (int blockSamples) noexcept
{
    auto& mailbox = processor.audioMailbox;
    mailbox.postBlockBegun();

    programChangeWait.startBlock (blockSamples, [this] (int note) { engine.noteOff (0, static_cast<char> (note)); });
    startNotesAfterProgramChange (0);

    // A preset read once the notes had waited their longest ends nothing:
    // it may be loaded at once.
    const auto ready = mailbox.latestProgramChangeReadyToLoad();
    if (! programChangeWait.isFadingOut() && ! programChangeWait.soundWasReplaced (ready) && mailbox.latestFadedOut() != ready)
        mailbox.reportFadedOut (ready);
}

void DummySynth::startNotesAfterProgramChange (int offset) noexcept
{
    auto& mailbox = processor.audioMailbox;

    while (programChangeWait.isWaiting())
    {
        // The notes a new preset ends fade out in the sound they were
        // played with: the message thread loads the preset only once told
        // the fade is over.
        if (programChangeWait.isFadingOut())
        {
            if (engine.isFadingOut())
                return;

            mailbox.reportFadedOut (programChangeWait.endFadeOut());
        }

        const auto rate = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;
        const bool over = programChangeWait.isOver (mailbox.latestProgramChangeLoaded(), rate);

        // What a new preset does to the notes, at its program change's
        // place: those held before it go, fading out. Its load waits for
        // that (read, ready to load), or was done at once (nothing sounded).
        const auto ready = mailbox.latestProgramChangeReadyToLoad();
        const bool readyToLoad = programChangeWait.soundWasReplaced (ready);
        const auto replacing = readyToLoad ? ready : mailbox.latestProgramChangeThatReplacedTheSound();
        if (readyToLoad || (over && programChangeWait.soundWasReplaced (replacing)))
        {
            programChangeWait.releaseNotesBefore (replacing, [this] (int note, bool sounding, bool pressedAgain) {
                if (sounding)
                    releaseOnEveryChannel (note);
                if (! pressedAgain)
                    heldNotes.erase (note);
            });
            engine.beginFadeOut();
            continue;
        }

        if (! over)
            return;

        // The engine starts afresh, with the new preset, for the notes after.
        if (programChangeWait.takeResetDue())
            engine.reset();

        programChangeWait.startWaitingNotes (offset, [this] (int note, int channel, int velocity) { startNote (note, channel, velocity); });
        return;
    }
}

void DummySynth::releaseAllHeldNotes() noexcept
{
    heldNotes.forEach ([this] (int note) { releaseOnEveryChannel (note); });
    heldNotes.clear();
    programChangeWait.releaseEveryNote ([this] (int note) { releaseOnEveryChannel (note); });
}

void DummySynth::forgetNotes() noexcept
{
    heldNotes.clear();
    programChangeWait.clear();
}

void DummySynth::releaseOnEveryChannel (int note) noexcept
{
    for (int channel = 0; channel < numEngineChannels; ++channel)
        engine.noteOff (static_cast<char> (channel), static_cast<char> (note));
}

void DummySynth::moveWheel (int wheel, juce::AudioParameterFloat* parameter, float normalised) noexcept
{
    if (parameter == nullptr)
        return;

    // A plain float parameter: setValue is a single atomic store that neither
    // locks nor calls the parameter state's listeners.
    static_cast<juce::AudioProcessorParameter&> (*parameter).setValue (normalised);
    processor.onWheelMoved (wheel, parameter->get());
}
} // namespace KRPluginCore
