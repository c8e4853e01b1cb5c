#pragma once

#include "plugincore/editor/ToolTipComponentData.h"
#include "rui_components/KRXmlParser.h"

/** The parameter tooltip table embedded in the program: one entry per
    parameter, keyed by the parameter identifier.

    Every child element of the document's root is one entry, whatever its tag.
    Of an attribute an element repeats, the first occurrence counts; of two
    entries with one name, the later one stays. A document that does not parse
    leaves the table empty. */
class ToolTipXmlParser : public KRXmlParser<ToolTipComponentData>
{
public:
    ~ToolTipXmlParser() override = default;

    /** Parses the embedded table. Message thread. */
    void Populate() override;

    /** Parses `documentText` and adds its entries to the table. */
    void parseDocument (const juce::String& documentText);

    /** Reads one entry element, with the defaults for absent or empty attributes. */
    static ToolTipComponentData readEntry (const juce::XmlElement& element);

    /** `text` split at every occurrence of `separator`: no trailing empty
        piece, but empty pieces elsewhere are kept, and nothing is trimmed
        ("a,,b" gives "a", "", "b"; "a,b," gives "a", "b"; "," gives ""). */
    static juce::StringArray getStringArray (juce::String& text, juce::String& separator);
};
