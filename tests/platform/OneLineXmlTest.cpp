#include <gtest/gtest.h>

#include "platform/OneLineXml.h"

namespace
{
namespace onelinexml = platform::onelinexml;

std::unique_ptr<juce::XmlElement> parsed (const juce::String& text)
{
    auto xml = juce::parseXML (text);
    EXPECT_NE (xml, nullptr) << text;
    return xml;
}
}

TEST (OneLineXml, WritesWhatTheFrameworksOneLineFormWritesForEveryTreeItTakes)
{
    const auto frameworkLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();

    const char* documents[] = {
        "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\" audioDeviceRate=\"48000.0\"/>",
        // MIDI inputs as the device manager keeps them, nested and long.
        "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\""
        " audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\" audioDeviceOutChans=\"11\">"
        "<MIDIINPUT name=\"Keys &amp; Pads\" identifier=\"hw:1,0,0\"/><MIDIINPUT name=\"b\"/></DEVICESETUP>",
        // Every character class of the escaping: markup, quotes, line breaks
        // (kept in text, referenced in attributes), tabs, accents, emoji.
        "<r a=\"&lt;&gt;&amp;&quot;'\" b=\"line&#10;break&#13;\" c=\"tab&#9;&#233;&#128512;\">"
        "x &lt; y &amp;&amp; \"q\"\nsecond line\r\tt\xc3\xa9</r>",
        // The punctuation that is written as it is, in a value and in text.
        "<r p=\" .,;:-()_+=?!$#@[]/|*%~{}'\\\">.,;:-()_+=?!$#@[]/|*%~{}'\\</r>",
        "<r/>",
        "<r>only text</r>",
        // Text after an element, and an element without children after text:
        // both ways of mixing that the framework's writer survives.
        "<r><a/>tail</r>",
        "<r>head<a x=\"1\"/>tail<b/></r>",
        "<r><a><b><c d=\"e\"/></b></a></r>",
    };

    for (const auto* document : documents)
    {
        SCOPED_TRACE (document);
        const auto xml = parsed (juce::CharPointer_UTF8 (document));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (onelinexml::write (*xml), xml->toString (frameworkLine));
    }
}

TEST (OneLineXml, WritesAnElementAfterTextOnTheSameLineWhereTheFrameworksWriterWouldDie)
{
    const struct
    {
        const char* what;
        const char* document;
        const char* line;
    } cases[] = {
        { "an element with children after text", "<DEVICESETUP>text<A><B/></A></DEVICESETUP>",
          "<DEVICESETUP>text<A><B/></A></DEVICESETUP>" },
        { "an element with long attributes after text",
          "<r>t<a first=\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\" second=\"b\"/></r>",
          "<r>t<a first=\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\" second=\"b\"/></r>" },
        { "mixing at every level", "<r>1<a>2<b>3<c/>4</b>5</a>6</r>", "<r>1<a>2<b>3<c/>4</b>5</a>6</r>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto xml = parsed (c.document);
        ASSERT_NE (xml, nullptr);

        const auto line = onelinexml::write (*xml);
        EXPECT_EQ (line, c.line);

        const auto back = parsed (line);
        ASSERT_NE (back, nullptr);
        EXPECT_TRUE (back->isEquivalentTo (xml.get(), false)) << "the line reads back as the same tree";
    }
}
