#include "platform/UntrustedBase64.h"

namespace platform::untrustedbase64
{
juce::Result check (juce::StringRef text)
{
    const auto dot = juce::CharacterFunctions::find (text.text, static_cast<juce::juce_wchar> ('.'));

    if (dot.isEmpty())
        return juce::Result::fail ("the text has no \".\" after its byte count");

    if (dot == text.text)
        return juce::Result::fail ("the text has no byte count before its \".\"");

    // Six bits per character after the dot, whatever the characters are: the
    // decoder fills bits for every character it knows and skips the others.
    const auto mostBytes = static_cast<juce::uint64> ((dot + 1).length()) * 6 / 8;
    juce::uint64 count = 0;

    for (auto c = text.text; c != dot; ++c)
    {
        if (*c < '0' || *c > '9')
            return juce::Result::fail ("the byte count of the text is not a decimal number");

        count = count * 10 + static_cast<juce::uint64> (*c - '0');

        // Checked at every digit, so the count never overflows.
        if (count > mostBytes)
            return juce::Result::fail ("the byte count of the text is larger than the text can hold");
    }

    return juce::Result::ok();
}

juce::Result decode (juce::StringRef text, juce::MemoryBlock& data)
{
    data.reset();

    if (const auto checked = check (text); checked.failed())
        return checked;

    data.fromBase64Encoding (text);
    return juce::Result::ok();
}
}
