/*
 * Fakes a sound system's device types and devices for tests. makeDeviceTypes returns a factory
 * that adds one FakeAudioDeviceType per type name. Each type copies its system's device list when
 * scanned and creates FakeAudioDevice objects only for names in that copy. A device opens against
 * the system's current refusals, device list, server rate and buffer sizes, and calls back only
 * when the test calls deliver. A device that closes by itself raises its type's count in the
 * shared portLooksComing map until its timer clears its channels. Any scan or creation of that
 * type meanwhile adds to clientsAskedBeforePortLook.
 */
#include "FakeAudioDevice.h"

namespace testsupport
{
namespace
{
class FakeAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType (FakeAudioSystem& s, const juce::String& name) : AudioIODeviceType (name), system (s) {}

    void scanForDevices() override
    {
        noteClientAsked();
        // A copy, so devices added to or removed from the system stay unseen until the next scan.
        listed = system.devicesOf (getTypeName());
    }
    juce::StringArray getDeviceNames (bool) const override { return listed; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override
    {
        // A null device gives -1, as does a device whose name is not in the last scan.
        return device != nullptr ? listed.indexOf (device->getName()) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return false; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        noteClientAsked();
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        // The output name wins and the input name is used only when it is empty. A name the system
        // has now but the last scan missed gives nullptr.
        return listed.contains (name) ? new FakeAudioDevice (system, name, getTypeName()) : nullptr;
    }

private:
    /** A scan and a new device each ask the system for a client. */
    void noteClientAsked()
    {
        // operator[] inserts 0 for a type not yet seen, so only a pending look of this type
        // counts.
        if ((*system.portLooksComing)[getTypeName()] > 0)
            ++system.clientsAskedBeforePortLook;
    }

    FakeAudioSystem& system;
    juce::StringArray listed;
};

juce::StringArray channelNames (int count)
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add ("channel " + juce::String (i + 1));

    return names;
}
}

const juce::StringArray& FakeAudioSystem::devicesOf (const juce::String& typeName) const
{
    const auto own = devicesOfType.find (typeName);
    // A type named in devicesOfType uses its own list even when that list is empty.
    return own != devicesOfType.end() ? own->second : deviceNames;
}

std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)> FakeAudioSystem::makeDeviceTypes()
{
    // The lambda captures this, so the system must still exist whenever the factory runs.
    return [this] (juce::OwnedArray<juce::AudioIODeviceType>& types) {
        for (const auto& name : typeNames)
            types.add (new FakeAudioDeviceType (*this, name));
    };
}

// Copies of the shared counters let the destructor and timer update them, even for a device kept
// past the system's value.
FakeAudioDevice::FakeAudioDevice (FakeAudioSystem& s, const juce::String& deviceName, const juce::String& type)
    : AudioIODevice (deviceName, type), system (s), portLooksComing (s.portLooksComing), deletedInTheirShutdown (s.deletedInTheirShutdown)
{
}

FakeAudioDevice::~FakeAudioDevice()
{
    // Counts only a deletion between stopsByItself and closeByItself.
    if (inShutdown)
        ++*deletedInTheirShutdown;

    stop();
    // portLookDone lowers the count only if a look is still pending, so a device whose timer
    // already ran is not counted twice.
    portLookDone(); // a deleted device's queued look is cancelled with it
}

void FakeAudioDevice::stopsByItself()
{
    stop();
    inShutdown = true;
}

void FakeAudioDevice::closeByItself()
{
    inShutdown = false;
    close();

    // With a negative delay, no count is raised and the active channels stay set.
    if (system.portNoticeDelayMs < 0)
        return;

    portLookComing = true;
    // This count is lowered once, by the timer or by the destructor. Even a delay of 0 waits at
    // least 1 ms, a message later.
    ++(*portLooksComing)[getTypeName()];

    // A timer's message, not an async update's: a device kept for good must
    // hold nothing the framework counts as leaked when the program ends.
    startTimer (juce::jmax (1, system.portNoticeDelayMs));
}

juce::BigInteger FakeAudioDevice::asChannels (juce::uint32 mask)
{
    juce::BigInteger channels;
    // For example, mask 3 gives channels 0 and 1.
    channels.setBitRangeAsInt (0, 32, mask);
    return channels;
}

void FakeAudioDevice::timerCallback()
{
    stopTimer();
    // The ports of a closed device are connected to nothing.
    activeInputs = 0;
    activeOutputs = 0;
    portLookDone();
}

void FakeAudioDevice::portLookDone()
{
    // exchange returns the old flag and clears it, so each pending look lowers the count exactly
    // once.
    if (std::exchange (portLookComing, false))
        --(*portLooksComing)[getTypeName()];
}

// clang-format off
juce::StringArray FakeAudioDevice::getOutputChannelNames() { return channelNames (system.numOutputChannels); }
juce::StringArray FakeAudioDevice::getInputChannelNames()  { return channelNames (system.numInputChannels); }
// clang-format on

juce::Array<double> FakeAudioDevice::getAvailableSampleRates()
{
    // A server rate is the only rate offered.
    if (system.serverRate > 0.0)
        return { system.serverRate };

    return { 44100.0, 48000.0 };
}

juce::Array<int> FakeAudioDevice::getAvailableBufferSizes()
{
    auto sizes = system.otherBufferSizes;
    // For example, otherBufferSizes {256} with 512 announced gives {256, 512}.
    sizes.addIfNotAlreadyThere (system.announcedBufferSize);
    sizes.sort();
    return sizes;
}

juce::String FakeAudioDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                    double sampleRate, int bufferSizeSamples)
{
    // A refusal is checked before existence. operator[] returns an empty string for an unnamed
    // device.
    if (const auto refusal = system.refusals[getName()]; refusal.isNotEmpty())
        return lastError = refusal;

    // Still listed by a type not scanned since, but gone from the system.
    if (! system.devicesOf (getTypeName()).contains (getName()))
        return lastError = "No such device";

    lastError.clear();
    // With sizes {256, 512}, asking for 256 gives 256, while asking for 128 falls back to 512.
    bufferSize = getAvailableBufferSizes().contains (bufferSizeSamples) ? bufferSizeSamples : system.announcedBufferSize;
    // Only bits below the channel count, capped at 32, are kept. With 2 inputs, mask 0b111 becomes
    // 0b11.
    activeInputs = (juce::uint32) inputChannels.getBitRangeAsInt (0, juce::jlimit (0, 32, system.numInputChannels));
    activeOutputs = (juce::uint32) outputChannels.getBitRangeAsInt (0, juce::jlimit (0, 32, system.numOutputChannels));
    // A server rate overrides the request, and a rate of 0 or below becomes 44100.
    rate = system.serverRate > 0.0 ? system.serverRate : (sampleRate > 0 ? sampleRate : 44100.0);
    opened = true;
    return {};
}

void FakeAudioDevice::close()
{
    stop();
    opened = false;
}

void FakeAudioDevice::start (juce::AudioIODeviceCallback* callback)
{
    // A second start without a stop in between is ignored.
    if (callback == nullptr || activeCallback != nullptr)
        return;

    callback->audioDeviceAboutToStart (this);
    activeCallback = callback;
    system.runningDevice = this;

    if (const auto failure = system.failuresAfterStart[getName()]; failure.isNotEmpty())
    {
        // Setting lastError a message later makes isPlaying false while the device stays open and
        // keeps its callback.
        failureAfterStart.fail = [this, failure] { lastError = failure; };
        failureAfterStart.startTimer (1);
    }
}

void FakeAudioDevice::stop()
{
    // Stopping the timer first keeps a pending failure from landing after stop.
    failureAfterStart.stopTimer();

    if (auto* callback = std::exchange (activeCallback, nullptr))
    {
        callback->audioDeviceStopped();

        // runningDevice is cleared only if it still points to this device.
        if (system.runningDevice == this)
            system.runningDevice = nullptr;
    }
}

void FakeAudioDevice::deliver (int numSamples, float inputValue, juce::AudioBuffer<float>& output)
{
    const auto numIns = juce::countNumberOfBits (activeInputs);
    const auto numOuts = juce::countNumberOfBits (activeOutputs);

    // The input buffer has at least one channel and one sample, but the callback gets the real
    // count, which may be 0.
    juce::AudioBuffer<float> input (juce::jmax (1, numIns), juce::jmax (1, numSamples));

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (input.getWritePointer (ch), inputValue, input.getNumSamples());

    // Clearing the output on every call means a stopped or failed device delivers silence.
    output.setSize (juce::jmax (1, numOuts), juce::jmax (1, numSamples));
    output.clear();

    if (isPlaying())
        activeCallback->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), numIns,
                                                          output.getArrayOfWritePointers(), numOuts,
                                                          numSamples, {});
}
}
