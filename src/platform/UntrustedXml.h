#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The one way the program parses XML that comes from outside: preset files,
    the XML inside a plug-in state, the settings file and the values in it.

    The framework's parser trusts its input, and some damaged texts a dozen
    bytes long make it loop for ever (a processing instruction inside an
    element followed by text), read past its buffer (invalid UTF-8 inside an
    entity or a quoted value), recurse until the stack runs out, or read other
    files named by a document type declaration. So before the parser sees a
    text, it is refused, exactly like a text that does not parse, when:

    - it is not valid UTF-8 (overlong forms, surrogates and truncated
      sequences included);
    - it holds a processing instruction ("<?") anywhere after the leading
      ones (the XML declaration), or a document type declaration;
    - it could open more than `maxElements` elements.

    Nothing the program writes comes near these limits. Text is read up to its
    first zero byte, as the parser would; a leading UTF-8 byte-order mark is
    skipped. Any thread; no state.
*/
namespace platform::untrustedxml
{
/** More elements than any file of the program holds by far, and few enough
    that the parser's recursion cannot exhaust a thread's stack. */
constexpr int maxElements = 4000;

/** The most bytes read from a file; larger files are refused unread. */
constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

/** Ok when the UTF-8 text of `numBytes` bytes at `utf8` (ended early by a zero
    byte) may be handed to the parser; else why not. */
juce::Result check (const char* utf8, size_t numBytes);

/** The document element of the UTF-8 text, or null when it is refused or
    does not parse. */
std::unique_ptr<juce::XmlElement> parse (const void* utf8, size_t numBytes);

/** The same for text already in memory (a settings value, say). */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/** Reads into `bytes` the content of `file`, which must be a regular file
    (after symbolic links) of at most `maxFileBytes`: a folder, a pipe or a
    device could block the reader or never end. False when it is not read. */
bool readFile (const juce::File& file, juce::MemoryBlock& bytes);

/** The same as `parse` for the content of `file` as `readFile` reads it. */
std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
}
