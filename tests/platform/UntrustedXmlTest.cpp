/*
 * Checks the guarded XML reader on bytes and on files. parseBytes hands a string's bytes to parse,
 * and nested builds depth elements, each inside the last. Texts that would hang, overrun or
 * exhaust the framework's parser must be refused by both check and parse. Texts the program
 * writes, or that the parser handles, must parse with the right root. Only regular files, or links
 * to them, within maxFileBytes are read.
 */
#include <gtest/gtest.h>

#include "platform/UntrustedXml.h"

#include <string>
#include <sys/stat.h>

namespace
{
namespace untrustedxml = platform::untrustedxml;

std::unique_ptr<juce::XmlElement> parseBytes (const std::string& text)
{
    return untrustedxml::parse (text.data(), text.size());
}

// nested (3) is <a><a><a></a></a></a>, three elements, so maxElements and maxElements + 1 sit on
// either side of the bound.
std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

TEST (UntrustedXml, RefusesTextsThatWouldHangOrCrashTheParser)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        // The framework's parser loops for ever on these.
        { "instruction then text", "<r><?x?>a</r>" },
        { "blank, instruction, text", "<?xml version=\"1.0\"?><VelmoraAU> <?x?>a" },
        { "instruction deeper down", "<r><Info/><s><?pi data?>text</s></r>" },
        // It reads past its buffer on these.
        { "lead byte in a quoted value", "<r a=\"\xf0\"/>" },
        { "lead byte in an entity", "<r>&\xe2</r>" },
        { "truncated at the end", "<r>\xc3" },
        { "overlong slash", "<r a=\"\xc0\xaf\"/>" },
        { "surrogate", "<r>\xed\xa0\x80</r>" },
        { "past U+10FFFF", "<r>\xf4\x90\x80\x80</r>" },
        { "stray continuation byte", "<r>\x80</r>" },
        // A declaration can name other files to read (a device that never
        // ends) and entities that expand into themselves.
        { "external DTD", "<!DOCTYPE r SYSTEM \"/dev/zero\"><r>&e;</r>" },
        { "self-expanding entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"&e;\">]><r>&e;</r>" },
        // Recursion deep enough to exhaust the stack.
        { "deep nesting", nested (untrustedxml::maxElements + 1) },
    };

    for (const auto& c : cases)
    {
        // check and parse must agree: every refused text fails both.
        EXPECT_TRUE (untrustedxml::check (c.text.data(), c.text.size()).failed()) << c.what;
        EXPECT_EQ (parseBytes (c.text), nullptr) << c.what;
    }
}

// The zero-byte case gives its length, 21, so the bytes after the NUL stay in the string; parsing
// must stop at that byte.
TEST (UntrustedXml, ReadsWhatTheProgramWritesAndWhatTheParserAccepts)
{
    const struct
    {
        const char* what;
        std::string text;
        // Tag of the root element that each text must parse to.
        const char* rootTag;
    } cases[] = {
        { "declaration and comments", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- saved --><VelmoraAU><Info Designer=\"Ana\"/></VelmoraAU>\r\n", "VelmoraAU" },
        { "byte-order mark", "\xef\xbb\xbf<PROPERTIES/>", "PROPERTIES" },
        { "zero byte ends the text", std::string ("<someXmlTag/>\0<?x?>a\xff", 21), "someXmlTag" },
        { "letters of every width", "<r a=\"Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xb9\"/>", "r" },
        { "question mark in a value", "<r a=\"why?\">what?</r>", "r" },
        { "deepest accepted nesting", nested (untrustedxml::maxElements), "a" },
    };

    for (const auto& c : cases)
    {
        const auto xml = parseBytes (c.text);
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_EQ (xml->getTagName(), c.rootTag) << c.what;
    }

    // The UTF-8 bytes of the value come back as the same characters.
    EXPECT_EQ (parseBytes ("<r a=\"Caf\xc3\xa9\"/>")->getStringAttribute ("a"), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
}

TEST (UntrustedXml, ReadsOnlyRegularFilesOfBoundedSize)
{
    const juce::File folder = juce::File::createTempFile ("untrusted");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto regular = folder.getChildFile ("ok.Velmora");
    const auto link = folder.getChildFile ("link.Velmora");
    const auto fifo = folder.getChildFile ("pipe.Velmora");
    const auto huge = folder.getChildFile ("huge.Velmora");

    ASSERT_TRUE (regular.replaceWithText ("<VelmoraAU/>"));
    // link points at regular; overwrite is true in case the name already exists.
    ASSERT_TRUE (regular.createSymbolicLink (link, true));
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    {
        juce::FileOutputStream out (huge);
        out << "<r a=\"";
        // The markup adds nine bytes, so the file holds maxFileBytes + 9 bytes, over maxFileBytes.
        out.writeRepeatedByte ('x', static_cast<size_t> (untrustedxml::maxFileBytes));
        out << "\"/>";
    }

    EXPECT_NE (untrustedxml::parse (regular), nullptr);
    EXPECT_NE (untrustedxml::parse (link), nullptr);
    EXPECT_EQ (untrustedxml::parse (fifo), nullptr) << "opening a pipe would wait for a writer";
    // A folder is not a regular file.
    EXPECT_EQ (untrustedxml::parse (folder), nullptr);
    EXPECT_EQ (untrustedxml::parse (huge), nullptr);
    // A device that reads endlessly and is not a regular file.
    EXPECT_EQ (untrustedxml::parse (juce::File ("/dev/zero")), nullptr);

    folder.deleteRecursively();
}
}
