#include "rui_components/GuiXmlParser.h"

#include "VelmoraSkin.h"

void GuiXmlParser::Populate()
{
    // The document is plain ASCII: each byte is one character, and a zero
    // byte ends it early.
    const auto* bytes = reinterpret_cast<const unsigned char*> (VelmoraSkin::GuiLayout_xml);
    const auto size = (size_t) VelmoraSkin::GuiLayout_xmlSize;

    juce::String text;
    text.preallocateBytes (size + 1);

    for (size_t i = 0; i < size && bytes[i] != 0; ++i)
        text += (juce::juce_wchar) bytes[i];

    parseDocument (text);
}
