#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

namespace standalone
{
/** A device type whose devices are never deleted once they closed by
    themselves.

    When a JACK server quits, the JACK library tells the framework's device
    through callbacks that hold the device's address, and it may do so more
    than once, from more than one of its threads, a moment apart; the
    device, closing itself on the first, cannot unregister them, its client
    being gone. Deleting such a device, as the device manager does when
    another one is opened, leaves those callbacks pointing at freed memory.
    So a device of this type that was open and closed without being asked
    to is kept (a few hundred bytes per quit of the server) instead of
    deleted; every other device is deleted as usual.

    Such a device may also have a look at its ports queued on the message
    thread (the library tells it of their disconnection just after the
    quit). That look asks the library about the dead client's ports, which
    aborts the program once the library has been asked for a client in
    vain meanwhile, as a scan or a new device does while the server is
    away. So while a device of this type that closed by itself still has
    active channels (the look, once run, clears them), for at most
    `portLookWaitMs` from when it was first seen closed (as the manager let
    go of it, or at a scan), the wrapped type is not scanned and makes no
    device: a scan then lists no devices here, as for a server that is
    away, and no device is made.

    Everything else is the wrapped type's and its devices': names, indexes,
    rates, the device list's change notices.
*/
class KeptDeviceType final : public juce::AudioIODeviceType,
                             private juce::AudioIODeviceType::Listener
{
public:
    explicit KeptDeviceType (std::unique_ptr<juce::AudioIODeviceType> typeToWrap);
    ~KeptDeviceType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return type->hasSeparateInputsAndOutputs(); }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** How long a scan waits at most for a look a device that closed by
        itself may have queued; after that the look is taken as never
        coming (the library may not tell of the ports at all). */
    static constexpr juce::uint32 portLookWaitMs = 3000;

    struct Made;

private:
    void audioDeviceListChanged() override { callDeviceChangeListeners(); }
    bool portLookMayBeQueued();

    std::unique_ptr<juce::AudioIODeviceType> type;
    /** The last scan waited for a look: nothing is listed. */
    bool waitingForPortLook = false;
    /** The devices made here that are not deleted. */
    std::vector<std::shared_ptr<Made>> made;

    JUCE_DECLARE_NON_COPYABLE (KeptDeviceType)
};
} // namespace standalone
