#include "preset_handling/store/FactoryRecords.h"

#include "platform/UntrustedXml.h"
#include "preset_handling/store/PresetFileReader.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace factoryrecords
{
namespace
{
// The bytes are kept as a standard string: the framework's leak check runs
// before this map is destroyed at the end of the process.
struct Kept
{
    std::string bytes;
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

    const std::string_view read (static_cast<const char*> (bytes.getData()), bytes.getSize());

    if (const auto found = keptByPath.find (path); found != keptByPath.end() && found->second.bytes == read)
        return found->second.record;

    auto record = presetfile::recordFrom (file, {}, &bytes);
    keptByPath[path] = Kept { std::string (read), record };
    return record;
}
}
