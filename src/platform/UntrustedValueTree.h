#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The framework's `juce::ValueTree::fromXml` for XML that came from outside
    (a stored plug-in state, a preset file).

    The framework decodes every attribute named "base64:<name>" as a binary
    value with its own decoder, which trusts the byte count in the text; here
    the text goes through `platform::untrustedbase64` first. A binary value
    whose text is refused stays a text property under the attribute's full
    name, as the framework keeps one whose text has no "." (and so does an
    attribute named "base64:" alone). Text elements, which a value tree
    cannot hold, are left out (the framework asserts and adds nothing).
    Everything else is as the framework builds it: the tag, the attributes in
    their order, the children in theirs. Any thread. */
namespace platform::untrustedvaluetree
{
juce::ValueTree fromXml (const juce::XmlElement& xml);
}
