/*
 * Wraps another audio callback so it never sees a block longer than the buffer size the device
 * reported at start. Start records that size and sizes two reusable pointer arrays. Each callback
 * walks the block in pieces and repoints those arrays at every piece. Start and stop are passed
 * straight on.
 */
#include "standalone_plugin/CallbackMaxSizeEnforcer.h"

namespace standalone
{
void CallbackMaxSizeEnforcer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    maximumBlockLength = device->getCurrentBufferSizeSamples();
    // Sized to the active channel counts so the callback only overwrites entries and never grows
    // the arrays.
    inputPointers.resize (device->getActiveInputChannels().countNumberOfSetBits());
    outputPointers.resize (device->getActiveOutputChannels().countNumberOfSetBits());

    inner.audioDeviceAboutToStart (device);
}

void CallbackMaxSizeEnforcer::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                                int numInputChannels,
                                                                float* const* outputChannelData,
                                                                int numOutputChannels,
                                                                int numSamples,
                                                                const juce::AudioIODeviceCallbackContext& context)
{
    // Null channel data means no channels; otherwise never more than the arrays were sized for.
    const auto numIns = inputChannelData != nullptr ? juce::jmin (numInputChannels, inputPointers.size()) : 0;
    const auto numOuts = outputChannelData != nullptr ? juce::jmin (numOutputChannels, outputPointers.size()) : 0;
    // With 256 announced and a 600-sample block, the pieces are 256, 256 and 88 samples long, at
    // positions 0, 256 and 512.
    const auto pieceLength = maximumBlockLength > 0 ? maximumBlockLength : numSamples;
    const juce::AudioIODeviceCallbackContext laterPieces {};

    for (int position = 0; position < numSamples; position += pieceLength)
    {
        const auto length = juce::jmin (pieceLength, numSamples - position);

        for (int k = 0; k < numIns; ++k)
            inputPointers.getReference (k) = inputChannelData[k] + position;

        for (int k = 0; k < numOuts; ++k)
            outputPointers.getReference (k) = outputChannelData[k] + position;

        inner.audioDeviceIOCallbackWithContext (inputPointers.getRawDataPointer(), numIns,
                                                outputPointers.getRawDataPointer(), numOuts,
                                                length, position == 0 ? context : laterPieces);
    }
}

void CallbackMaxSizeEnforcer::audioDeviceStopped()
{
    inner.audioDeviceStopped();
}
}
