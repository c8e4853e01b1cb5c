#include "plugincore/processor/AudioProcessorBase.h"
#include "plugincore/processor/ChannelMessages.h"

#include <limits>

// The real-time half of the processor: preparing, one audio block, learn
// capture, controller mapping and the chunked render. Everything below
// processBlock runs on the audio thread and neither locks, allocates nor
// waits; the on-screen keyboard's notes reach it through lock-free queues.

namespace KRPluginCore
{
namespace
{
constexpr int engineChunk = analog::timing::blockSize;
constexpr double defaultBpm = 120.0;
}

void AudioProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->setSampleRate (static_cast<float> (sampleRate));
    midiDispatcher->setCurrentPlaybackSampleRate (sampleRate);
    loadMeasurer.reset (sampleRate, maximumExpectedSamplesPerBlock);
    // No block runs now, and the engine has just let go of every note: so
    // do the dispatcher and the keys.
    midiDispatcher->forgetNotes();
    keyboardBridge.prepare();
    triggerAsyncUpdate();
}

void AudioProcessorBase::releaseResources()
{
    keyboardBridge.prepare();
}

void AudioProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const juce::AudioProcessLoadMeasurer::ScopedTimer loadTimer (loadMeasurer);

    // This thread renders the engine: every note it hands the engine from
    // here on goes straight into the engine's note queue, which cannot
    // overflow (a note from any other thread queues as a command), even in
    // the first block after a start.
    engine->claimRenderThread();

    applyMessageThreadRequests (numSamples);

    // While the sound is off the on-screen notes stay queued; they play once
    // it is back on.
    if (soundOff.load())
    {
        buffer.clear();
        engine->reset();
        keyboardBridge.showHeldNotes (midiDispatcher->heldNotes);
        storeCpuLoad();
        return;
    }

    // The on-screen notes join the block; the keys then show what it left held.
    auto& midi = keyboardBridge.mergeOnScreenNotes (hostMidi);

    processMidi (midi);

    double bpm = defaultBpm, position = 0.0;
    if (auto* host = getPlayHead())
    {
        if (const auto info = host->getPosition())
        {
            bpm = info->getBpm().orFallback (defaultBpm);
            position = info->getPpqPosition().orFallback (0.0);
        }
    }

    render (buffer, midi, bpm, position);
    keyboardBridge.showHeldNotes (midiDispatcher->heldNotes);

    // What these do reaches the message thread, not this block's sound.
    if (! midi.isEmpty())
    {
        const auto fresh = captureLearnedControllers (midi);
        mapControllers (midi, fresh);
        audioMailbox.postMidiActivity();
    }

    storeCpuLoad();
    midi.clear();
    hostMidi.clear();
}

void AudioProcessorBase::applyMessageThreadRequests (int numSamples) noexcept
{
    if (audioMailbox.takeHeldNotesRelease())
        midiDispatcher->releaseAllHeldNotes();

    if (audioMailbox.takeEngineReset())
        engine->reset();

    midiDispatcher->continueAfterProgramChange (numSamples);
}

KRUtilities::MidiMap::FreshCaptures AudioProcessorBase::captureLearnedControllers (const juce::MidiBuffer& midi) noexcept
{
    KRUtilities::MidiMap::FreshCaptures fresh;
    if (! midiMap.learnArmed.load())
        return fresh;

    for (const auto metadata : midi)
    {
        if (! isChannelMessage (metadata))
            continue;

        const auto message = metadata.getMessage();
        if (message.isController())
            midiMap.captureLearnedController (message.getChannel(), message.getControllerNumber(), &fresh);
    }

    return fresh;
}

void AudioProcessorBase::mapControllers (const juce::MidiBuffer& midi, const KRUtilities::MidiMap::FreshCaptures& fresh) noexcept
{
    for (const auto metadata : midi)
    {
        if (! isChannelMessage (metadata))
            continue;

        const auto message = metadata.getMessage();
        if (! message.isController())
            continue;

        const auto controllerValue = static_cast<float> (message.getControllerValue());

        // This block's captures count already: the message that completes
        // learning moves the learned parameter.
        midiMap.forEachMappedParameter (message.getChannel(), message.getControllerNumber(), fresh, [&] (int index) {
            auto* parameter = index < static_cast<int> (parametersByIndex.size()) ? parametersByIndex[(size_t) index] : nullptr;
            if (parameter == nullptr)
                return;

            const auto& range = parameter->getNormalisableRange();
            const auto start = range.start, end = range.end;
            const auto& limits = parameterMap.parameterLimits[(size_t) index];
            const auto user = parameterMap.getMidiRangeForAudio (index);

            // An empty user range drives nothing; a reversed one runs downwards.
            if (user.maximum == user.minimum || end == start || limits.maxValue == limits.minValue)
                return;

            const auto v = start + ((end - start) * controllerValue) / 127.0f;
            const auto x = ((v - start) * (user.maximum - user.minimum)) / (end - start) + user.minimum;
            const auto out = ((x - limits.minValue) * (end - start)) / (limits.maxValue - limits.minValue) + start;

            audioMailbox.postParameterValue (index, out);
        });
    }
}

void AudioProcessorBase::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, double bpm, double position) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const bool renders = numChannels >= 1 && numChannels <= 2;
    auto next = midi.cbegin();

    for (int offset = 0, remaining = buffer.getNumSamples(); remaining > 0;)
    {
        const auto chunk = juce::jmin (engineChunk, remaining);

        // The messages that fall in this chunk go first, so a note keeps its
        // place and its length. At 44.1 kHz and above an engine block yields
        // at least a chunk's worth of output, so at most one block starts in
        // the chunk: each message is applied at the engine block its sample
        // falls in, or at the next one when that block was rendered already
        // (its samples left over from an earlier chunk). Below 44.1 kHz a
        // chunk spans more than one block, and a message may take effect
        // up to a chunk (32 device samples) early. Notes that waited for a
        // program change's fade go before them.
        midiDispatcher->startNotesAfterProgramChange (offset);
        next = midiDispatcher->dispatch (next, midi.cend(), offset + chunk);

        if (renders)
        {
            // A mono output renders stereo and takes the left channel, so the
            // master gain is applied once.
            engine->process (renderBufferLeft.data(), renderBufferRight.data(), chunk, bpm, position);

            buffer.addFrom (0, offset, renderBufferLeft.data(), chunk);
            if (numChannels == 2)
                buffer.addFrom (1, offset, renderBufferRight.data(), chunk);
        }

        offset += chunk;
        remaining -= chunk;
    }

    // Messages placed past the block's end, and all of an empty block's.
    midiDispatcher->dispatch (next, midi.cend(), std::numeric_limits<int>::max());
}

void AudioProcessorBase::storeCpuLoad() noexcept
{
    cpuLoadPercent.store (static_cast<float> (juce::jlimit (0.0, 1.0, loadMeasurer.getLoadAsProportion()) * 100.0));
}
} // namespace KRPluginCore
