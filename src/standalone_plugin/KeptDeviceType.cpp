#include "standalone_plugin/KeptDeviceType.h"

namespace standalone
{
namespace
{
/** A device of the wrapped type; at its deletion it deletes that device,
    unless the device closed by itself. */
class KeptDevice final : public juce::AudioIODevice
{
public:
    explicit KeptDevice (juce::AudioIODevice* deviceToWrap)
        : AudioIODevice (deviceToWrap->getName(), deviceToWrap->getTypeName()),
          device (deviceToWrap)
    {
    }

    ~KeptDevice() override
    {
        // Left to its system, which may still call it.
        if (closedByItself())
            device.release();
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
        opened = opened || device->isOpen();
        return error;
    }

    void close() override
    {
        closedHere = true;
        device->close();
    }

private:
    bool closedByItself() { return opened && ! closedHere && ! device->isOpen(); }

    std::unique_ptr<juce::AudioIODevice> device;
    bool opened = false;
    bool closedHere = false;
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

int KeptDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    auto* kept = dynamic_cast<KeptDevice*> (device);
    return type->getIndexOfDevice (kept != nullptr ? &kept->wrapped() : device, asInput);
}

juce::AudioIODevice* KeptDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    auto* device = type->createDevice (outputDeviceName, inputDeviceName);
    return device != nullptr ? new KeptDevice (device) : nullptr;
}
} // namespace standalone
