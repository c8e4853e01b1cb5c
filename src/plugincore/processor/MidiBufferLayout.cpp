/*
 * Writes one event straight onto the end of a MidiBuffer's bytes: a header holding the int32
 * position and the uint16 size, in host byte order, and then the event's own bytes.
 */
#include "plugincore/processor/MidiBufferLayout.h"

#include <cstring>

namespace KRPluginCore::midibuffer
{
void appendEvent (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes, int samplePosition)
{
    jassert (numBytes > 0 && numBytes <= 0xFFFF);

    juce::uint8 header[eventHeaderBytes];
    const auto position = static_cast<juce::int32> (samplePosition);
    const auto size = static_cast<juce::uint16> (numBytes);
    std::memcpy (header, &position, sizeof (position));
    std::memcpy (header + sizeof (position), &size, sizeof (size));

    buffer.data.addArray (&header[0], eventHeaderBytes);
    buffer.data.addArray (data, numBytes);
}
} // namespace KRPluginCore::midibuffer
