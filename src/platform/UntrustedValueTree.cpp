/*
 * Builds a value tree from XML recursively, passing each "base64:" attribute's text through
 * untrustedbase64 before it becomes a binary property.
 */
#include "platform/UntrustedValueTree.h"

#include "platform/UntrustedBase64.h"

namespace platform::untrustedvaluetree
{
juce::ValueTree fromXml (const juce::XmlElement& xml)
{
    static const juce::String binaryPrefix { "base64:" };

    if (xml.isTextElement())
        return {};

    juce::ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto& name = xml.getAttributeName (i);
        const auto& text = xml.getAttributeValue (i);
        // For "base64:gain"="3.AAAA" the tree gets "gain" holding three decoded bytes; a refused
        // text such as "-1.AA" keeps the full name as text.
        juce::MemoryBlock data;

        // "base64:" alone would name the binary value with an empty identifier.
        if (name.length() > binaryPrefix.length() && name.startsWith (binaryPrefix)
            && untrustedbase64::decode (text, data).wasOk())
            tree.setProperty (name.substring (binaryPrefix.length()), data, nullptr);
        else
            tree.setProperty (name, text, nullptr);
    }

    // Only non-text children recurse, so no invalid tree is appended.
    for (auto* child : xml.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (fromXml (*child), nullptr);

    return tree;
}
}
