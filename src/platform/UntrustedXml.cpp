/*
 * Screens UTF-8 text before juce::parseXML sees it. The file overload goes through readFile, and
 * the String overload hands over its UTF-8 bytes; both end in the byte overload, which cuts the
 * text at its first zero byte, drops a byte-order mark, refuses empty text and runs check. check
 * validates the UTF-8, skips the prolog, refuses a document type declaration or any later "<?",
 * and bounds the element count.
 */
#include "platform/UntrustedXml.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace platform::untrustedxml
{
namespace
{
/** Length of the valid UTF-8 sequence starting at `s`, or 0 when there
    is none (the well-formed byte sequences of the Unicode standard). */
size_t sequenceLength (const unsigned char* s, size_t available)
{
    // in looks at byte i only when it exists, so a sequence cut off by the end of the text gives
    // 0.
    const auto in = [&] (size_t i, unsigned lo, unsigned hi) { return i < available && s[i] >= lo && s[i] <= hi; };
    const auto lead = s[0];

    // clang-format off
    if (lead < 0x80)                  return 1;
    // Leads 0xc0 and 0xc1 could only start overlong two-byte forms, so they fall through to the
    // final 0.
    if (lead >= 0xc2 && lead <= 0xdf) return in (1, 0x80, 0xbf) ? 2 : 0;
    // clang-format on

    if (lead >= 0xe0 && lead <= 0xef)
    {
        const auto lo = lead == 0xe0 ? 0xa0u : 0x80u; // no overlong forms
        const auto hi = lead == 0xed ? 0x9fu : 0xbfu; // no surrogates
        // E0 80 80 fails on lo (overlong), and ED A0 80 fails on hi (a surrogate).
        return in (1, lo, hi) && in (2, 0x80, 0xbf) ? 3 : 0;
    }

    if (lead >= 0xf0 && lead <= 0xf4)
    {
        const auto lo = lead == 0xf0 ? 0x90u : 0x80u; // no overlong forms
        const auto hi = lead == 0xf4 ? 0x8fu : 0xbfu; // nothing past U+10FFFF
        // F4 90 80 80 would lie past U+10FFFF and fails on hi.
        return in (1, lo, hi) && in (2, 0x80, 0xbf) && in (3, 0x80, 0xbf) ? 4 : 0;
    }

    // Continuation bytes used as a lead, 0xc0, 0xc1 and 0xf5 to 0xff.
    return 0;
}

bool isValidUtf8 (std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*> (text.data());

    for (size_t i = 0; i < text.size();)
    {
        const auto n = sequenceLength (s + i, text.size() - i);

        if (n == 0)
            return false;

        i += n;
    }

    return true;
}

/** Skips what the parser skips before the document element: white space,
    processing instructions (the XML declaration) and comments. */
std::string_view afterProlog (std::string_view text)
{
    for (;;)
    {
        const auto start = text.find_first_not_of (" \t\r\n\v\f");
        if (start == std::string_view::npos)
            return {};

        text.remove_prefix (start);

        const auto skipPast = [&text] (std::string_view open, std::string_view close) {
            if (! text.starts_with (open))
                return false;

            // The search starts after the opener, so "<!-->" does not close on its own dashes; an
            // unclosed opener swallows the rest of the text.
            const auto end = text.find (close, open.size());
            text = end == std::string_view::npos ? std::string_view() : text.substr (end + close.size());
            return true;
        };

        if (! skipPast ("<?", "?>") && ! skipPast ("<!--", "-->"))
            return text;
    }
}

/** Every '<' that is not the start of a closing tag could open an
    element, and each open element is one level of the parser's recursion. */
size_t possibleElements (std::string_view text)
{
    size_t count = 0;

    // "<a><b/></a>" counts 2; comments and CDATA count too, so the figure is never below the
    // number of elements.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '<' && (i + 1 == text.size() || text[i + 1] != '/'))
            ++count;

    return count;
}
}

juce::Result check (const char* utf8, size_t numBytes)
{
    std::string_view text (utf8, numBytes);
    // find gives npos when there is no zero byte, and substr then keeps the whole text.
    text = text.substr (0, text.find ('\0'));

    if (! isValidUtf8 (text))
        return juce::Result::fail ("not valid UTF-8");

    const auto body = afterProlog (text);

    if (body.starts_with ("<!DOCTYPE"))
        return juce::Result::fail ("holds a document type declaration");

    // Any "<?" in the body refuses the text, including one inside a comment or a quoted value.
    if (body.find ("<?") != std::string_view::npos)
        return juce::Result::fail ("holds a processing instruction inside the document");

    if (possibleElements (body) > static_cast<size_t> (maxElements))
        return juce::Result::fail ("holds too many elements");

    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes)
{
    auto* text = static_cast<const char*> (utf8);
    numBytes = std::min (numBytes, std::string_view (text, numBytes).find ('\0'));

    if (numBytes >= 3 && std::memcmp (text, "\xef\xbb\xbf", 3) == 0)
    {
        text += 3;
        numBytes -= 3;
    }

    if (numBytes == 0 || check (text, numBytes).failed())
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (numBytes)));
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return parse (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool readFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    struct stat info = {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode)
        || info.st_size > maxFileBytes)
        return false;

    juce::FileInputStream in (file);
    bytes.reset();

    // Up to one byte past the limit is read, so a file that grew after stat is refused rather than
    // cut short.
    return in.openedOk() && in.readIntoMemoryBlock (bytes, maxFileBytes + 1) <= static_cast<size_t> (maxFileBytes);
}

std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! readFile (file, bytes))
        return nullptr;

    return parse (bytes.getData(), bytes.getSize());
}
}
