/*
 * Turns a preset file into a store record, and writes a record's descriptive attributes back into
 * an "Info" element. readRecord reads the bytes through the guarded reader and hands them to
 * recordFrom, which sets name, path and bank from the file itself before overlaying any attributes
 * parsed from the XML.
 */
#include "preset_handling/store/PresetFileReader.h"

#include "platform/UntrustedXml.h"
#include "preset_handling/store/PresetNameRules.h"

namespace presetfile
{
juce::String presetNameOf (const juce::File& file)
{
    // getFileExtension includes the dot, so ".velmora" and ".VELMORA" match as well; any other
    // extension gives an empty name, which callers read as no preset.
    if (! file.getFileExtension().equalsIgnoreCase (".Velmora"))
        return {};

    return presetnames::normalise (file.getFileNameWithoutExtension());
}

preset readRecord (const juce::File& file, const juce::String& bank)
{
    juce::MemoryBlock bytes;
    // A failed read passes null, so the record keeps the defaults yet is still listed.
    return recordFrom (file, bank, platform::untrustedxml::readFile (file, bytes) ? &bytes : nullptr);
}

preset recordFrom (const juce::File& file, const juce::String& bank, const juce::MemoryBlock* bytes)
{
    preset p;
    p.name = presetnames::normalise (file.getFileNameWithoutExtension());
    p.filePath = file.getFullPathName();
    p.bank = bank;

    const auto root = bytes != nullptr ? platform::untrustedxml::parse (bytes->getData(), bytes->getSize()) : nullptr;

    // Not XML, or refused: category, designer and description keep the defaults of a new record.
    if (root == nullptr)
        return p;

    for (auto* child : root->getChildIterator())
    {
        // Once an "Info" child is found, every attribute is replaced: a missing "Description"
        // reads as empty, not as the default text; only "Designer" falls back.
        if (! child->getTagName().equalsIgnoreCase ("Info"))
            continue;

        // clang-format off
        p.category        = child->getStringAttribute ("Category");
        p.styles          = child->getStringAttribute ("Styles");
        p.characteristics = child->getStringAttribute ("Characteristics");
        p.genres          = child->getStringAttribute ("Genres");
        p.types           = child->getStringAttribute ("Types");
        p.designer        = child->getStringAttribute ("Designer", "Halvorn");
        p.description     = child->getStringAttribute ("Description");
        // Only the first "Info" child counts.
        break;
        // clang-format on
    }

    return p;
}

void writeInfo (juce::XmlElement& info, const preset& p)
{
    // The record's own category is ignored: a record whose category is "Factory" is written as
    // "User" too.
    info.setAttribute ("Category", "User");
    info.setAttribute ("Styles", p.styles);
    info.setAttribute ("Characteristics", p.characteristics);
    info.setAttribute ("Genres", p.genres);
    info.setAttribute ("Types", p.types);
    info.setAttribute ("Designer", p.designer);
    info.setAttribute ("Description", p.description);
}
}
