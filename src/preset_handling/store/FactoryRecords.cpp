#include "preset_handling/store/FactoryRecords.h"

#include "platform/UntrustedXml.h"
#include "preset_handling/store/PresetFileReader.h"

#include <map>
#include <mutex>

namespace factoryrecords
{
namespace
{
struct Kept
{
    juce::MemoryBlock bytes;
    preset record;
};

std::mutex keptLock;
std::map<juce::String, Kept> keptByPath;
}

preset read (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! platform::untrustedxml::readFile (file, bytes))
        return presetfile::recordFrom (file, {}, nullptr);

    const std::scoped_lock lock (keptLock);
    const auto path = file.getFullPathName();

    if (const auto found = keptByPath.find (path); found != keptByPath.end() && found->second.bytes == bytes)
        return found->second.record;

    auto record = presetfile::recordFrom (file, {}, &bytes);
    keptByPath[path] = Kept { std::move (bytes), record };
    return record;
}
}
