#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace standalone
{
/** The audio callback the device manager calls: it hands every device block
    on to an inner callback in consecutive pieces no longer than the buffer
    size the device announced when it started, with each channel pointer
    advanced to the piece. Some devices deliver more than they announced in
    one callback; the processor was prepared for the announced size only.

    - A device that announces a buffer size of 0 or less is not split (the
      block goes on whole), so the loop always ends.
    - The piece carries the smaller of the channel counts recorded at device
      start and those passed in, so a callback with fewer channels than
      announced is never read past its end.
    - Only the first piece carries the device's context (its host time
      belongs to the block's first sample).

    Device thread for the callback; the start and stop notifications come
    under the device manager's callback lock, never during a callback.
    Allocates only in `audioDeviceAboutToStart`.
*/
class CallbackMaxSizeEnforcer final : public juce::AudioIODeviceCallback
{
public:
    explicit CallbackMaxSizeEnforcer (juce::AudioIODeviceCallback& innerCallback) : inner (innerCallback) {}

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    juce::AudioIODeviceCallback& inner;
    int maximumBlockLength = 0;
    juce::Array<const float*> inputPointers;
    juce::Array<float*> outputPointers;
};
}
