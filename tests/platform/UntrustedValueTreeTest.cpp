/*
 * Checks fromXml against the framework's own ValueTree reading. For what the framework writes,
 * both give the same tree. For a damaged binary value, fromXml keeps a text property instead of
 * decoding it, and text elements are dropped.
 */
#include <gtest/gtest.h>

#include "platform/UntrustedValueTree.h"

namespace
{
using platform::untrustedvaluetree::fromXml;

TEST (UntrustedValueTree, BuildsTheFrameworksTreeFromWhatTheFrameworkWrites)
{
    juce::ValueTree written ("state");
    written.setProperty ("name", "Pad", nullptr);
    written.setProperty ("blob", juce::MemoryBlock ("\x01\x02\x03", 3), nullptr);
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", "Voices", nullptr);
    child.setProperty ("value", 4.0, nullptr);
    written.appendChild (child, nullptr);
    written.appendChild (juce::ValueTree ("empty"), nullptr);

    const auto xml = written.createXml();
    ASSERT_NE (xml, nullptr);
    // A binary property is written as an attribute with the base64: prefix.
    EXPECT_TRUE (xml->hasAttribute ("base64:blob"));

    const auto read = fromXml (*xml);
    EXPECT_TRUE (read.isEquivalentTo (juce::ValueTree::fromXml (*xml)));
    EXPECT_EQ (*read.getProperty ("blob").getBinaryData(), juce::MemoryBlock ("\x01\x02\x03", 3));
}

TEST (UntrustedValueTree, KeepsABinaryValueWithADamagedCountAsTextAndLeavesTextElementsOut)
{
    // The framework's own reading would ask for about 2^64 bytes here.
    const auto xml = juce::parseXML ("<state base64:blob=\"-18238.VMjLgTyQ\" base64:=\"1.VM\" name=\"Pad\">"
                                     "text<PARAM id=\"Voices\" base64:x=\"1.VM\"/></state>");
    ASSERT_NE (xml, nullptr);

    const auto read = fromXml (*xml);
    EXPECT_EQ (read.getType().toString(), "state");
    // Three properties: the two base64: attributes that could not be decoded keep their full names
    // and text, plus name.
    EXPECT_EQ (read.getNumProperties(), 3);
    EXPECT_EQ (read.getProperty ("base64:blob").toString(), "-18238.VMjLgTyQ");
    EXPECT_EQ (read.getProperty ("base64:").toString(), "1.VM");
    EXPECT_EQ (read.getProperty ("name").toString(), "Pad");

    // The text before PARAM is not a child.
    ASSERT_EQ (read.getNumChildren(), 1);
    EXPECT_EQ (read.getChild (0).getType().toString(), "PARAM");
    // A count that fits its text is decoded, and the prefix is stripped from the property name.
    EXPECT_EQ (read.getChild (0).getProperty ("x").getBinaryData()->getSize(), 1u);
}
} // namespace
