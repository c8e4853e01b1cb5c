/*
 * Writes an XmlElement tree as one line of text. write gives writeElement a memory stream;
 * writeElement walks the tree depth first, writing tags and attributes itself and handing
 * attribute values and text nodes to writeEscaped, which picks for each character between the
 * character itself, a named entity or a numeric reference.
 */
#include "platform/OneLineXml.h"

namespace platform::onelinexml
{
namespace
{
/** The characters the framework writes as they are; every other one is an
    entity. */
bool writtenAsItIs (juce::juce_wchar c)
{
    // Letters, digits and this punctuation are written raw; anything else not named in
    // writeEscaped, 'é' (233) for one, becomes "&#233;".
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || juce::CharPointer_ASCII (" .,;:-()_+=?!$#@[]/|*%~{}'\\").indexOf (c) >= 0;
}

/** The framework's escaping: line breaks stay line breaks in text and become
    character references in attribute values. */
void writeEscaped (juce::MemoryOutputStream& out, const juce::String& text, bool inAttribute)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();

        if (writtenAsItIs (c))
            out << (char) c;
        else if (c == '&')
            out << "&amp;";
        else if (c == '"')
            out << "&quot;";
        else if (c == '>')
            out << "&gt;";
        else if (c == '<')
            out << "&lt;";
        else if ((c == '\n' || c == '\r') && ! inAttribute)
            out << (char) c;
        else
            out << "&#" << (int) c << ';';
    }
}

void writeElement (juce::MemoryOutputStream& out, const juce::XmlElement& e)
{
    if (e.isTextElement())
    {
        writeEscaped (out, e.getText(), false);
        return;
    }

    out << '<' << e.getTagName();

    for (int i = 0; i < e.getNumAttributes(); ++i)
    {
        out << ' ' << e.getAttributeName (i) << "=\"";
        writeEscaped (out, e.getAttributeValue (i), true);
        out << '"';
    }

    // Text nodes count as children here too, so only an element with no children at all closes as
    // "<a/>".
    if (e.getFirstChildElement() == nullptr)
    {
        out << "/>";
        return;
    }

    out << '>';

    // Children follow one another with nothing between them, a text node in its place among the
    // elements; the depth of nesting sets the depth of recursion.
    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        writeElement (out, *child);

    out << "</" << e.getTagName() << '>';
}
}

juce::String write (const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    writeElement (out, element);
    return out.toUTF8();
}
}
