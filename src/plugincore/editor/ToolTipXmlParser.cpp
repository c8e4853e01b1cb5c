/*
 * Fills the tooltip table from the embedded XML resource. `Populate` turns the binary data into
 * text, and `parseDocument` reads each child of the root into an entry keyed by its name.
 * `readEntry` turns the element's attributes into fields with their has-flags, and
 * `getStringArray` splits the comma lists.
 */
#include "plugincore/editor/ToolTipXmlParser.h"

#include "KRPluginCoreBinaryData.h"

void ToolTipXmlParser::Populate()
{
    parseDocument (juce::String::createStringFromData (KRPluginCoreBinaryData::ToolTipTable_xml,
                                                       KRPluginCoreBinaryData::ToolTipTable_xmlSize));
}

void ToolTipXmlParser::parseDocument (const juce::String& documentText)
{
    const auto root = juce::parseXML (documentText);

    // Text that does not parse leaves `dataMap` as it was.
    if (root == nullptr)
        return;

    for (const auto* element : root->getChildIterator())
    {
        auto entry = readEntry (*element);
        // A later element with the same name replaces the earlier entry.
        dataMap[entry.name] = std::move (entry);
    }
}

ToolTipComponentData ToolTipXmlParser::readEntry (const juce::XmlElement& element)
{
    juce::String separator (",");
    ToolTipComponentData entry;

    entry.name = element.getStringAttribute ("name");

    const auto decimals = element.getStringAttribute ("format_decimal");
    // A missing or empty attribute gives -1; non-numeric text gives 0 through `getIntValue`.
    entry.formatDecimal = decimals.isEmpty() ? -1 : decimals.getIntValue();

    entry.suffix = element.getStringAttribute ("suffix");
    entry.hasSuffix = entry.suffix.isNotEmpty();
    entry.prefix = element.getStringAttribute ("prefix");
    entry.hasPrefix = entry.prefix.isNotEmpty();

    entry.multiplier = (float) element.getStringAttribute ("multiplier").getDoubleValue();
    // A missing or non-numeric multiplier parses to 0, which counts as none.
    entry.hasMultiplier = entry.multiplier != 0.0f;

    auto engineValues = element.getStringAttribute ("engineValue");
    auto readableValues = element.getStringAttribute ("readableValue");
    entry.engineValues = getStringArray (engineValues, separator);
    entry.readableValues = getStringArray (readableValues, separator);

    entry.description = element.getStringAttribute ("description");
    entry.hasDescription = entry.description.isNotEmpty();
    return entry;
}

juce::StringArray ToolTipXmlParser::getStringArray (juce::String& text, juce::String& separator)
{
    juce::StringArray pieces;
    int start = 0;

    // Trace: "a,,b" gives "a", "" and "b"; "a," gives only "a"; empty text gives no pieces.
    while (start < text.length())
    {
        const auto found = text.indexOf (start, separator);

        if (found < 0)
        {
            pieces.add (text.substring (start));
            break;
        }

        pieces.add (text.substring (start, found));
        // The step past a match is one character, the length of the comma separator.
        start = found + 1;
    }

    return pieces;
}
