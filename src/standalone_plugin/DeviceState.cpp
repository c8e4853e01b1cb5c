/*
 * Formats and compares the device record: describeDevice and playsLine give the terminal's text,
 * terminalLinesSince chooses which lines a change deserves, and sameChoice and sameDevices let the
 * keeper skip publishing an unchanged record.
 */
#include "standalone_plugin/DeviceState.h"

namespace standalone
{
juce::String describeDevice (const juce::String& type, const juce::String& name)
{
    return type + " (" + name + ")";
}

bool playsNow (juce::AudioIODevice* device)
{
    return device != nullptr && device->isOpen() && device->isPlaying();
}

juce::String defaultOutputOf (juce::AudioIODeviceType& type)
{
    const auto outputs = type.getDeviceNames (false);
    // A negative default index falls back to the first listed name.
    return outputs.isEmpty() ? juce::String() : outputs[juce::jmax (0, type.getDefaultDeviceIndex (false))];
}

juce::String DeviceState::playsLine() const
{
    if (playing.isEmpty())
        return "Velmora opened no audio device: it runs, but plays no sound.";

    // The rate is rounded, so 44100.0 prints as 44100.
    return "Velmora plays through " + playing + ", " + juce::String (juce::roundToInt (rate)) + " Hz, "
         + juce::String (bufferSize) + " samples per block.";
}

juce::StringArray DeviceState::terminalLinesSince (const DeviceState& before) const
{
    juce::StringArray lines;
    const auto noticeChanged = notice != before.notice;
    const auto playsChanged = playing != before.playing || rate != before.rate || bufferSize != before.bufferSize;

    if (noticeChanged && notice.isNotEmpty())
        lines.add (notice);

    // With nothing playing, a new notice says so and why.
    if ((playsChanged && (playing.isNotEmpty() || lines.isEmpty())) || (noticeChanged && notice.isEmpty()))
        lines.add (playsLine());

    return lines;
}

bool DeviceState::sameChoice (const DeviceState& other) const
{
    // Two null choices match; one null never matches a set one.
    if (chosen == nullptr || other.chosen == nullptr)
        return chosen == other.chosen;

    return chosen->isEquivalentTo (other.chosen.get(), false);
}

bool DeviceState::sameDevices (const DeviceState& other) const
{
    return playing == other.playing && rate == other.rate && bufferSize == other.bufferSize && notice == other.notice
        && offeredInputs == other.offeredInputs;
}
} // namespace standalone
