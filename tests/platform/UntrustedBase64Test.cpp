#include <gtest/gtest.h>

#include "platform/UntrustedBase64.h"

namespace
{
namespace untrustedbase64 = platform::untrustedbase64;

TEST (UntrustedBase64, DecodesEverythingTheFrameworkWritesAsTheFrameworkDoes)
{
    juce::Random random (3);

    for (int size : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 100, 65537 })
    {
        juce::MemoryBlock original ((size_t) size);
        random.fillBitsRandomly (original.getData(), original.getSize());
        const auto text = original.toBase64Encoding();

        juce::MemoryBlock decoded ("old", 3);
        EXPECT_TRUE (untrustedbase64::decode (text, decoded).wasOk()) << text.substring (0, 20);
        // Compared as text: the framework's own comparison hands a null
        // pointer to memcmp for two empty blocks.
        EXPECT_EQ (decoded.toBase64Encoding(), text) << size;
    }
}

TEST (UntrustedBase64, RefusesACountThatIsNoPlainNumberOrMoreThanItsTextHolds)
{
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        // The framework's decoder reads these counts as huge sizes and
        // allocates them before it looks at the text.
        { "negative count", "-18238.VMjLgTyQ" },
        { "count past 32 bits", "99999999999999999999999999.VMjLgTyQ" },
        { "count larger than the text", "4000000000.VMjLgTyQ" },
        { "one byte more than the text holds", "4.VMjLg" }, // five characters hold 30 bits
        { "no count", ".VMjLgTyQ" },
        { "no dot", "VMjLgTyQ" },
        { "empty", "" },
        { "sign", "+3.VMjL" },
        { "blank before the count", " 3.VMjL" },
        { "blank before the dot", "3 .VMjL" },
        { "other digits", juce::String (juce::CharPointer_UTF8 ("\xd9\xa3.VMjL")) },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock decoded ("old", 3);
        const auto result = untrustedbase64::decode (c.text, decoded);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << c.what;
        EXPECT_TRUE (decoded.isEmpty()) << c.what;
    }

    EXPECT_TRUE (untrustedbase64::check ("3.VMjL").wasOk()) << "four characters hold 24 bits";
}
} // namespace
