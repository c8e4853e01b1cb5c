#include "standalone_plugin/KeptDeviceType.h"

#include <algorithm>
#include <vector>

namespace standalone
{
/** What is known of a device made here: null once it is deleted. */
struct KeptDeviceType::Made
{
    juce::AudioIODevice* device = nullptr;
    bool opened = false;
    bool closedHere = false;
    /** When the wait for its queued look began (0: not yet). */
    juce::uint32 waitedSince = 0;

    bool closedByItself() const { return device != nullptr && opened && ! closedHere && ! device->isOpen(); }

    /** The wait for its look begins when the device is first seen closed by
        itself: by a scan of its type, or as the manager lets go of it. The
        look, if one comes, was queued when its server quit, before either;
        a wait begun only at the first scan afterwards would hide the
        server, back for long by then, from a player who picks it. */
    void waitBegins (juce::uint32 now)
    {
        if (waitedSince == 0)
            waitedSince = juce::jmax (juce::uint32 (1), now);
    }

    bool hasActiveChannels() const
    {
        return ! device->getActiveOutputChannels().isZero() || ! device->getActiveInputChannels().isZero();
    }
};

namespace
{
/** The devices left to their system, held for as long as the program runs:
    kept on purpose, not lost. */
void keepForGood (juce::AudioIODevice* device)
{
    static auto* const kept = new std::vector<juce::AudioIODevice*>();
    kept->push_back (device);
}

/** A device of the wrapped type; at its deletion it deletes that device,
    unless the device closed by itself. */
class KeptDevice final : public juce::AudioIODevice
{
public:
    KeptDevice (juce::AudioIODevice* deviceToWrap, std::shared_ptr<KeptDeviceType::Made> record)
        : AudioIODevice (deviceToWrap->getName(), deviceToWrap->getTypeName()),
          device (deviceToWrap),
          made (std::move (record))
    {
        made->device = deviceToWrap;
    }

    ~KeptDevice() override
    {
        // Left to its system, which may still call it.
        if (made->closedByItself())
        {
            made->waitBegins (juce::Time::getMillisecondCounter());
            keepForGood (device.release());
        }
        else
            made->device = nullptr;
    }

    juce::AudioIODevice& wrapped() const noexcept { return *device; }

    // clang-format off
    juce::StringArray getOutputChannelNames() override             { return device->getOutputChannelNames(); }
    juce::StringArray getInputChannelNames() override              { return device->getInputChannelNames(); }
    juce::Array<double> getAvailableSampleRates() override         { return device->getAvailableSampleRates(); }
    juce::Array<int> getAvailableBufferSizes() override            { return device->getAvailableBufferSizes(); }
    int getDefaultBufferSize() override                            { return device->getDefaultBufferSize(); }
    bool isOpen() override                                         { return device->isOpen(); }
    void start (juce::AudioIODeviceCallback* callback) override    { device->start (callback); }
    void stop() override                                           { device->stop(); }
    bool isPlaying() override                                      { return device->isPlaying(); }
    juce::String getLastError() override                           { return device->getLastError(); }
    int getCurrentBufferSizeSamples() override                     { return device->getCurrentBufferSizeSamples(); }
    double getCurrentSampleRate() override                         { return device->getCurrentSampleRate(); }
    int getCurrentBitDepth() override                              { return device->getCurrentBitDepth(); }
    juce::BigInteger getActiveOutputChannels() const override      { return device->getActiveOutputChannels(); }
    juce::BigInteger getActiveInputChannels() const override       { return device->getActiveInputChannels(); }
    int getOutputLatencyInSamples() override                       { return device->getOutputLatencyInSamples(); }
    int getInputLatencyInSamples() override                        { return device->getInputLatencyInSamples(); }
    bool hasControlPanel() const override                          { return device->hasControlPanel(); }
    bool showControlPanel() override                               { return device->showControlPanel(); }
    bool setAudioPreprocessingEnabled (bool enabled) override      { return device->setAudioPreprocessingEnabled (enabled); }
    int getXRunCount() const noexcept override                     { return device->getXRunCount(); }
    // clang-format on

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override
    {
        auto error = device->open (inputChannels, outputChannels, sampleRate, bufferSizeSamples);
        made->opened = made->opened || device->isOpen();
        return error;
    }

    void close() override
    {
        made->closedHere = true;
        device->close();
    }

private:
    std::unique_ptr<juce::AudioIODevice> device;
    std::shared_ptr<KeptDeviceType::Made> made;
};
} // namespace

KeptDeviceType::KeptDeviceType (std::unique_ptr<juce::AudioIODeviceType> typeToWrap)
    : AudioIODeviceType (typeToWrap->getTypeName()),
      type (std::move (typeToWrap))
{
    type->addListener (this);
}

KeptDeviceType::~KeptDeviceType()
{
    type->removeListener (this);
}

void KeptDeviceType::scanForDevices()
{
    waitingForPortLook = portLookMayBeQueued();

    if (! waitingForPortLook)
        type->scanForDevices();
}

juce::StringArray KeptDeviceType::getDeviceNames (bool wantInputNames) const
{
    return waitingForPortLook ? juce::StringArray() : type->getDeviceNames (wantInputNames);
}

int KeptDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return waitingForPortLook ? -1 : type->getDefaultDeviceIndex (forInput);
}

bool KeptDeviceType::portLookMayBeQueued()
{
    made.erase (std::remove_if (made.begin(), made.end(), [] (const auto& m) { return m->device == nullptr; }), made.end());
    const auto now = juce::jmax (juce::uint32 (1), juce::Time::getMillisecondCounter());
    auto waiting = false;

    for (auto& m : made)
    {
        if (! m->closedByItself() || ! m->hasActiveChannels())
            continue;

        m->waitBegins (now);
        waiting = waiting || now - m->waitedSince < portLookWaitMs;
    }

    return waiting;
}

int KeptDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    auto* kept = dynamic_cast<KeptDevice*> (device);
    return type->getIndexOfDevice (kept != nullptr ? &kept->wrapped() : device, asInput);
}

juce::AudioIODevice* KeptDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    if (portLookMayBeQueued())
        return nullptr;

    auto* device = type->createDevice (outputDeviceName, inputDeviceName);

    if (device == nullptr)
        return nullptr;

    made.push_back (std::make_shared<Made>());
    return new KeptDevice (device, made.back());
}
} // namespace standalone
