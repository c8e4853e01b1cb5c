#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <map>
#include <memory>

namespace testsupport
{
/** What the fake sound system offers and what it last opened. A test owns
    one and hands `makeDeviceTypes()` to the holder; no hardware is touched.

    Its device types behave as the system's do: a type lists the devices
    there were at its last scan (`scanForDevices`), however they came and
    went since; a listed device may refuse to open (`refusals`), as an
    ALSA card another program holds does, and one the system no longer has
    does not open. A device may close by itself (`closeByItself`), as one
    whose sound server quit does, and its type then lists it until scanned
    again; it keeps its active channels until a look at its ports, queued
    on the message thread when the system tells it they were disconnected
    (`portNoticeDelayMs` later), clears them, as a JACK device does. A scan
    of its type, or a new device of it, while that look is coming is the
    order in which the JACK library aborts the program (the look asks about
    the dead client's ports after the library was asked for a client in
    vain): it is counted (`clientsAskedBeforePortLook`). Each type may have devices of its own (`devicesOfType`): a JACK
    type lists its server's "system" only while the server runs. */
struct FakeAudioSystem
{
    /** The devices the system has now; a type lists them once scanned. */
    juce::StringArray deviceNames { "Fake Device" };
    /** Devices that refuse to open, each with the error its `open` gives. */
    juce::StringPairArray refusals;
    /** Devices that open and start, and a moment later (a message later)
        stop playing with this error while they stay open, as an ALSA
        device whose thread gives up after its first cycle. */
    juce::StringPairArray failuresAfterStart;
    /** One device type of each name, offering `deviceNames` unless
        `devicesOfType` names devices of its own. */
    juce::StringArray typeNames { "Fake" };
    /** The devices a type's system has now, for a type of its own (a JACK
        server's, say); a type not named here has `deviceNames`. */
    std::map<juce::String, juce::StringArray> devicesOfType;
    int announcedBufferSize = 512;

    /** Further buffer sizes a device offers besides `announcedBufferSize`,
        which stays its default; a size asked for at opening is used when
        offered. */
    juce::Array<int> otherBufferSizes;
    int numInputChannels = 2;
    int numOutputChannels = 2;
    /** A rate the devices run at whatever they are asked for, as a sound
        server's do; 0: the rate asked for. */
    double serverRate = 0.0;

    /** How long after a device closed by itself the system tells it of its
        ports' disconnection, which queues the look that clears its active
        channels; a JACK library thread may be that late on a loaded
        machine. Negative: never (no look is queued). */
    int portNoticeDelayMs = 0;
    /** Scans of a type and devices made by it while a device of it had a
        look at its ports coming (the fatal order; see above). */
    int clientsAskedBeforePortLook = 0;
    /** Per type, the devices with a look at their ports coming; shared
        with devices that outlive the system's value (a kept device). */
    std::shared_ptr<std::map<juce::String, int>> portLooksComing = std::make_shared<std::map<juce::String, int>>();

    /** Devices deleted while their server's thread was still in their
        shutdown (stopped and not yet closed, `stopsByItself`): a JACK
        device deleted then closes its client, which ends that thread
        wherever it is, with the locks it holds. Shared with devices that
        outlive the system's value. */
    std::shared_ptr<int> deletedInTheirShutdown = std::make_shared<int> (0);

    /** The device currently running, or null. */
    class FakeAudioDevice* runningDevice = nullptr;

    /** The devices the system of type `typeName` has now. */
    const juce::StringArray& devicesOf (const juce::String& typeName) const;

    /** A device-type factory for `KRStandalonePluginHolder::Services`. */
    std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)> makeDeviceTypes();
};

/** A device that calls back only when the test says so, on the test's thread. */
class FakeAudioDevice final : public juce::AudioIODevice,
                              private juce::Timer
{
public:
    FakeAudioDevice (FakeAudioSystem& system, const juce::String& deviceName, const juce::String& type = "Fake");
    ~FakeAudioDevice() override;

    /** Runs one device callback of `numSamples` samples with every input
        channel holding `inputValue`; the output lands in `output`. */
    void deliver (int numSamples, float inputValue, juce::AudioBuffer<float>& output);

    /** Stops without being asked and stays open for now, as a JACK device
        does first when its server quits (its server's thread is in the
        device's shutdown until `closeByItself`). */
    void stopsByItself();

    /** Closes without being asked, as a device whose sound server quit. */
    void closeByItself();

    /** Runs on at another buffer size, as a sound server may while it runs. */
    void changeBufferSizeByItself (int size) { bufferSize = size; }

    // clang-format off
    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override                     { return system.announcedBufferSize; }
    // clang-format on

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return activeCallback != nullptr && lastError.isEmpty(); }
    juce::String getLastError() override { return lastError; }

    // clang-format off
    int getCurrentBufferSizeSamples() override        { return opened ? bufferSize : system.announcedBufferSize; }
    double getCurrentSampleRate() override            { return rate; }
    int getCurrentBitDepth() override                 { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return asChannels (activeOutputs); }
    juce::BigInteger getActiveInputChannels() const override  { return asChannels (activeInputs); }
    int getOutputLatencyInSamples() override          { return 0; }
    int getInputLatencyInSamples() override           { return 0; }
    // clang-format on

private:
    /** The failure of `failuresAfterStart`, a message after the start. */
    struct FailureAfterStart final : juce::Timer
    {
        std::function<void()> fail;
        void timerCallback() override
        {
            stopTimer();
            fail();
        }
    };

    void timerCallback() override;
    void portLookDone();

    FakeAudioSystem& system;
    std::shared_ptr<std::map<juce::String, int>> portLooksComing;
    std::shared_ptr<int> deletedInTheirShutdown;
    bool portLookComing = false;
    bool inShutdown = false;
    bool opened = false;
    double rate = 44100.0;
    int bufferSize = 0;
    // Plain masks: a device of the JACK type that closed by itself is kept for
    // good, as the program keeps its own, and holds nothing the framework
    // would count as leaked when the test program ends.
    juce::uint32 activeInputs = 0, activeOutputs = 0;
    static juce::BigInteger asChannels (juce::uint32 mask);
    juce::AudioIODeviceCallback* activeCallback = nullptr;
    juce::String lastError;
    FailureAfterStart failureAfterStart;
};
}
