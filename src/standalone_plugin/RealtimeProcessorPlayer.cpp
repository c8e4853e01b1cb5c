#include "standalone_plugin/RealtimeProcessorPlayer.h"

#include "plugincore/processor/MidiBufferLayout.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace standalone
{
namespace
{
/** Adds a MIDI event at `position` to `buffer`, whose last event lies at
    `lastPosition` (updated). A channel message at or after it is appended
    to the buffer's bytes; addEvent itself would walk every event already
    there to find the place. */
void addInOrder (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int position, int& lastPosition)
{
    const auto isChannelMessage = numBytes > 0 && data[0] >= 0x80 && data[0] < 0xF0;

    if (! isChannelMessage || position < lastPosition)
    {
        buffer.addEvent (data, numBytes, position);
        lastPosition = std::max (lastPosition, position);
        return;
    }

    const auto size = std::min (numBytes, juce::MidiMessage::getMessageLengthFromFirstByte (data[0]));
    KRPluginCore::midibuffer::appendEvent (buffer, data, size, position);
    lastPosition = position;
}

/** The channel counts to play `p` with on a device with the given inputs
    and outputs: the device's own layout, else the processor's own inputs
    (a synth without inputs on a device with some), else (for at most one
    device input) as many inputs as outputs. */
std::pair<int, int> chooseLayout (const juce::AudioProcessor& p, int deviceIns, int deviceOuts)
{
    if (p.isMidiEffect())
        return { 0, 0 };

    std::vector<std::pair<int, int>> candidates { { deviceIns, deviceOuts },
                                                  { p.getBusesLayout().getMainInputChannels(), deviceOuts } };

    if (deviceIns == 0 || deviceIns == 1)
        candidates.emplace_back (deviceOuts, deviceOuts);

    for (const auto& [ins, outs] : candidates)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (ins > 0)
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (ins));
        if (outs > 0)
            layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outs));

        if (p.checkBusesLayoutSupported (layout))
            return { ins, outs };
    }

    return candidates.front();
}
}

RealtimeProcessorPlayer::RealtimeProcessorPlayer()
{
    incomingMidi.ensureSize ((size_t) ((midiQueueCapacity + (int) handover::KeptMidi::maxItems) * KRPluginCore::midibuffer::eventBytes (3)));
}

RealtimeProcessorPlayer::~RealtimeProcessorPlayer()
{
    setProcessor (nullptr);
}

//==============================================================================
std::unique_ptr<RealtimeProcessorPlayer::Route> RealtimeProcessorPlayer::makePreparedRoute (juce::AudioProcessor* p)
{
    if (p == nullptr || ! prepared)
        return nullptr;

    auto route = std::make_unique<Route>();
    route->processor = p;
    route->sampleRate = deviceRate;
    route->blockSize = deviceBlockSize;

    const auto [ins, outs] = chooseLayout (*p, deviceIns, deviceOuts);
    route->numIns = ins;
    route->numOuts = outs;

    if (p->isMidiEffect())
        p->setRateAndBufferSizeDetails (deviceRate, deviceBlockSize);
    else
        p->setPlayConfigDetails (ins, outs, deviceRate, deviceBlockSize);

    p->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    p->prepareToPlay (deviceRate, deviceBlockSize);

    const auto numChannels = std::max ({ ins, outs, deviceIns, deviceOuts, 1 });
    route->channels.assign ((size_t) numChannels, nullptr);
    route->spareChannels.setSize (numChannels, std::max (1, deviceBlockSize));
    return route;
}

void RealtimeProcessorPlayer::install (std::unique_ptr<Route> next)
{
    liveRoute.store (next.get(), std::memory_order_seq_cst);
    waitUntilTheAudioThreadLeavesTheOldRoute();
    ownedRoute = std::move (next);
}

void RealtimeProcessorPlayer::waitUntilTheAudioThreadLeavesTheOldRoute()
{
    // A callback marks itself inside (odd count) before it loads the route, so
    // an even count here means no callback can still hold the old one; an odd
    // count means one may, until the count moves on.
    const auto seen = callbacksEntered.load (std::memory_order_seq_cst);

    if ((seen & 1u) == 0)
        return;

    while (callbacksEntered.load (std::memory_order_seq_cst) == seen)
        std::this_thread::yield();
}

void RealtimeProcessorPlayer::setProcessor (juce::AudioProcessor* processorToPlay)
{
    const std::lock_guard<std::mutex> lock (configuration);

    if (processor == processorToPlay)
        return;

    auto* old = processor;
    const auto oldWasPrepared = ownedRoute != nullptr;

    processor = processorToPlay;
    install (makePreparedRoute (processor));

    if (old != nullptr && oldWasPrepared)
        old->releaseResources();
}

//==============================================================================
void RealtimeProcessorPlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const std::lock_guard<std::mutex> lock (configuration);

    if (ownedRoute != nullptr && processor != nullptr)
        processor->releaseResources();

    install (nullptr);

    deviceRate = device->getCurrentSampleRate();
    deviceBlockSize = device->getCurrentBufferSizeSamples();
    deviceIns = device->getActiveInputChannels().countNumberOfSetBits();
    deviceOuts = device->getActiveOutputChannels().countNumberOfSetBits();
    prepared = deviceRate > 0.0 && deviceBlockSize > 0;

    // What waited while no device ran would come out as one late chord.
    // No callback runs now: the reader's side is ours.
    midiQueue.discardAll();

    install (makePreparedRoute (processor));
}

void RealtimeProcessorPlayer::audioDeviceStopped()
{
    const std::lock_guard<std::mutex> lock (configuration);

    const auto wasPrepared = ownedRoute != nullptr;
    install (nullptr);

    if (processor != nullptr && wasPrepared)
        processor->releaseResources();

    prepared = false;
    deviceRate = 0.0;
    deviceBlockSize = 0;
}

//==============================================================================
void RealtimeProcessorPlayer::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    handleMidiFromInput (source != nullptr ? source->getIdentifier() : juce::String(), message);
}

void RealtimeProcessorPlayer::handleMidiFromInput (const juce::String& input, const juce::MidiMessage& message)
{
    const auto size = message.getRawDataSize();

    if (size < 1 || size > 3 || message.isSysEx())
        return;

    queue (message.getRawData(), size, message.getTimeStamp());

    // Followed once queued: a release for the input (its device gone while
    // it still delivers) then never comes before the note it ends; a key
    // marked after that release is let go at the next look.
    inputNotes.follow (input, message.getRawData(), size);
}

void RealtimeProcessorPlayer::releaseNotesOfInputs (const std::function<bool (const juce::String& input)>& isOpen,
                                                    const std::function<bool (int note)>& heldOnScreen)
{
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;

    inputNotes.releaseInputsThatStopped (isOpen, [this, now, &heldOnScreen] (int channel, int key) {
        if (heldOnScreen && heldOnScreen (key))
            return;

        const auto noteOff = juce::MidiMessage::noteOff (channel, key);
        queue (noteOff.getRawData(), noteOff.getRawDataSize(), now);
    });
}

void RealtimeProcessorPlayer::queue (const juce::uint8* data, int numBytes, double timeStampSeconds)
{
    handover::ShortMidiMessage queued;
    std::memcpy (queued.bytes.data(), data, (size_t) numBytes);
    queued.size = (std::uint8_t) numBytes;
    queued.timeStampSeconds = timeStampSeconds;

    if (! midiQueue.send (queued))
        dropped.fetch_add (1, std::memory_order_relaxed);
}

void RealtimeProcessorPlayer::collectMidi (const Route* route, int numSamples)
{
    incomingMidi.clear();

    const auto nowSeconds = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto lastSample = std::max (0, numSamples - 1);
    int lastPosition = 0;

    // What a full queue kept aside is newer than all it held.
    midiQueue.drain (
        [&] (const handover::ShortMidiMessage& queued) {
            if (route == nullptr)
                return;

            const auto ageInSamples = (nowSeconds - queued.timeStampSeconds) * route->sampleRate;
            const auto position = juce::jlimit (0.0, (double) lastSample, (double) numSamples - ageInSamples);
            addInOrder (incomingMidi, queued.bytes.data(), queued.size, (int) position, lastPosition);
        },
        [&] (const std::uint8_t* data, int numBytes) {
            if (route != nullptr)
                addInOrder (incomingMidi, data, numBytes, lastSample, lastPosition);
        });
}

void RealtimeProcessorPlayer::fillChannels (Route& route, const float* const* ins, int numIns,
                                            float* const* outs, int numOuts, int numSamples)
{
    const auto total = std::max (route.numIns, route.numOuts);
    const auto numBytes = (size_t) numSamples * sizeof (float);

    for (int i = 0; i < total; ++i)
    {
        // Inputs beyond the device's outputs get spare channels: the
        // processor may write them, the device input must stay untouched.
        auto* channel = i < numOuts ? outs[i] : route.spareChannels.getWritePointer (i);
        route.channels[(size_t) i] = channel;

        if (i < route.numIns && numIns > 0)
            std::memcpy (channel, ins[i % numIns], numBytes);
        else
            std::memset (channel, 0, numBytes);
    }

    for (int i = total; i < numOuts; ++i)
        juce::FloatVectorOperations::clear (outs[i], numSamples);
}

void RealtimeProcessorPlayer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                                int numInputChannels,
                                                                float* const* outputChannelData,
                                                                int numOutputChannels,
                                                                int numSamples,
                                                                const juce::AudioIODeviceCallbackContext&)
{
    callbacksEntered.fetch_add (1, std::memory_order_seq_cst);
    auto* route = liveRoute.load (std::memory_order_seq_cst);

    collectMidi (route, numSamples);

    const auto playable = route != nullptr && numSamples > 0 && numSamples <= route->blockSize
                       && route->processor != nullptr && ! route->processor->isSuspended();

    if (playable)
    {
        const auto numIns = inputChannelData != nullptr ? numInputChannels : 0;
        const auto numOuts = outputChannelData != nullptr ? numOutputChannels : 0;
        fillChannels (*route, inputChannelData, numIns, outputChannelData, numOuts, numSamples);

        juce::AudioBuffer<float> buffer (route->channels.data(), std::max (route->numIns, route->numOuts), numSamples);
        route->processor->processBlock (buffer, incomingMidi);
    }
    else if (outputChannelData != nullptr)
    {
        for (int i = 0; i < numOutputChannels; ++i)
            juce::FloatVectorOperations::clear (outputChannelData[i], numSamples);
    }

    callbacksEntered.fetch_add (1, std::memory_order_seq_cst);
}
}
