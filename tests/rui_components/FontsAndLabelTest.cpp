/*
 * Checks that each shared font is its embedded typeface at height 14, with default scale and
 * kerning and no underline. Copies share that typeface, changing a copy never writes back, and
 * concurrent first use yields one typeface. The label tests cover the label's starting members,
 * the two exact font keys and per-label heights. They also check that the length limit applies to
 * typed text and not to setText.
 */
#include "rui_components/KRFonts.h"
#include "rui_components/KRLabel.h"
#include "support/OnDesktop.h"

#include "RuiCompsBinaryData.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using rui_components::KRFonts;

namespace
{
// Wraps raw embedded font bytes as a typeface to compare against what the shared fonts report.
juce::Typeface::Ptr typefaceFromData (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

/** True when `font` draws with the embedded typeface of that name, not a
        system font looked up by name. */
bool drawsWith (const juce::Font& font, const juce::Font& shared)
{
    // Compares typeface pointers, so a system font that merely has the same name fails.
    return font.getTypefacePtr() == shared.getTypefacePtr();
}
}

TEST (KRFonts, EachFaceIsTheEmbeddedTypefaceAtTheFrameworkDefaults)
{
    const struct
    {
        const char* role;
        juce::Font font;
        juce::Typeface::Ptr embedded;
        const char* style; // null: whatever the font file says
    } cases[] = {
        { "regular", KRFonts::getMyriadProFont(), typefaceFromData (RuiCompsBinaryData::SansRegular_otf, RuiCompsBinaryData::SansRegular_otfSize), "Regular" },
        { "bold", KRFonts::getMyriadProBoldFont(), typefaceFromData (RuiCompsBinaryData::SansBold_otf, RuiCompsBinaryData::SansBold_otfSize), "Bold" },
        { "pixel", KRFonts::getFreePixelRegular(), typefaceFromData (RuiCompsBinaryData::PixelRegular_ttf, RuiCompsBinaryData::PixelRegular_ttfSize), nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.role);
        EXPECT_EQ (c.font.getTypefaceName(), c.embedded->getName());
        // When no style is expected, the style stated in the embedded file is the reference.
        EXPECT_EQ (c.font.getTypefaceStyle(), c.style != nullptr ? juce::String (c.style) : c.embedded->getStyle());
        EXPECT_EQ (c.font.getTypefacePtr()->getName(), c.embedded->getName());
        EXPECT_FLOAT_EQ (c.font.getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (c.font.getHorizontalScale(), 1.0f);
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), 0.0f);
        EXPECT_FALSE (c.font.isUnderlined());
    }

    // The sans and pixel fonts must be distinct families.
    EXPECT_NE (KRFonts::getMyriadProFont().getTypefaceName(), KRFonts::getFreePixelRegular().getTypefaceName());
}

TEST (KRFonts, CopiesAreEqualAndChangingOneLeavesTheSharedFontAlone)
{
    EXPECT_EQ (KRFonts::getMyriadProFont(), KRFonts::getMyriadProFont());
    EXPECT_TRUE (drawsWith (KRFonts::getMyriadProFont(), KRFonts::getMyriadProFont()));

    auto copy = KRFonts::getMyriadProFont();
    // Changing the copy's height to 30 must leave the shared font at 14 and still draw with the
    // embedded face.
    copy.setHeight (30.0f);
    EXPECT_FLOAT_EQ (KRFonts::getMyriadProFont().getHeight(), 14.0f);
    EXPECT_TRUE (drawsWith (copy, KRFonts::getMyriadProFont())) << "a new height must keep the embedded face";
}

TEST (KRFonts, FirstUseFromManyThreadsMakesOneFont)
{
    // Threads that ask at the same time all get the one shared typeface.
    std::vector<juce::Font> seen (8, juce::Font());
    std::vector<std::thread> threads;

    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = KRFonts::getMyriadProBoldFont(); });

    for (auto& t : threads)
        t.join();

    for (const auto& font : seen)
        EXPECT_TRUE (drawsWith (font, KRFonts::getMyriadProBoldFont()));
}

TEST (KRLabel, StartsInTheSansFaceAtHeight14WithTheDocumentedMembers)
{
    KRLabel label ("name", "text");

    EXPECT_EQ (label.getName(), "name");
    EXPECT_EQ (label.getText(), "text");
    // A new label starts on the "Myriad" key in the Regular style, with no length limit (0).
    EXPECT_EQ (label.fontKey, "Myriad");
    EXPECT_EQ (label.styleName, "Regular");
    EXPECT_EQ (label.maxTextLength, 0);
    EXPECT_FLOAT_EQ (label.fontHeight, 14.0f);
    EXPECT_EQ (label.getFont(), KRFonts::getMyriadProFont());
    EXPECT_TRUE (drawsWith (label.getFont(), KRFonts::getMyriadProFont()));
    EXPECT_EQ (label.pixelFont, KRFonts::getFreePixelRegular());
}

TEST (KRLabel, SetFontToUseSwitchesOnlyForTheTwoExactKeys)
{
    KRLabel label ("l", "t");

    // Only the exact keys "FreePixel" and "Myriad" switch the font. Empty, unknown or differently
    // cased keys leave both the key and the font as they were.
    const struct
    {
        const char* key;
        const char* expectedKey;
        bool pixel;
    } steps[] = {
        { "FreePixel", "FreePixel", true },
        { "myriad", "FreePixel", true }, // wrong case: ignored
        { "", "FreePixel", true },
        { "Myriad", "Myriad", false },
        { "freepixel", "Myriad", false },
        { "Courier", "Myriad", false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.key);
        label.setFontToUse (step.key);
        EXPECT_EQ (label.fontKey, step.expectedKey);
        EXPECT_TRUE (drawsWith (label.getFont(), step.pixel ? KRFonts::getFreePixelRegular() : KRFonts::getMyriadProFont()));
    }
}

TEST (KRLabel, AppliedHeightGoesToTheCurrentFamilyOnlyAndLabelsStayIndependent)
{
    KRLabel a ("a", "a"), b ("b", "b");
    b.setFontToUse ("FreePixel");

    // A height applies to the label's current family only: a's sans goes to 12 while its pixel
    // font stays at 14, and b's pixel font goes to 30 while its sans stays at 14.
    a.applyFontHeight (12.0f);
    b.applyFontHeight (30.0f);

    EXPECT_FLOAT_EQ (a.fontHeight, 12.0f);
    EXPECT_FLOAT_EQ (a.getFont().getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (a.sansFont.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (a.pixelFont.getHeight(), 14.0f);
    EXPECT_TRUE (drawsWith (a.getFont(), KRFonts::getMyriadProFont()));

    EXPECT_FLOAT_EQ (b.getFont().getHeight(), 30.0f);
    EXPECT_FLOAT_EQ (b.sansFont.getHeight(), 14.0f);
    EXPECT_TRUE (drawsWith (b.getFont(), KRFonts::getFreePixelRegular()));

    // Neither label's height reaches the shared fonts.
    EXPECT_FLOAT_EQ (KRFonts::getMyriadProFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (KRFonts::getFreePixelRegular().getHeight(), 14.0f);
}

TEST (KRLabel, MaximumTextLengthCutsTypedTextAndHidesTheEditorMenu)
{
    const struct
    {
        int maxLength;
        const char* expected;
        bool menu;
    } cases[] = {
        { 5, "abcde", false },
        { 0, "abcdefgh", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maxLength);
        KRLabel label ("l", "");
        label.setSize (200, 20);
        testsupport::showOnDesktop (label);
        // The limit is set before the editor opens, so the editor is created with it.
        label.maxTextLength = c.maxLength;
        label.showEditor();

        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Inserting eight characters against a limit of 5 keeps "abcde". A limit of 0 keeps all
        // eight and leaves the popup menu on.
        editor->insertTextAtCaret ("abcdefgh");
        EXPECT_EQ (editor->getText(), c.expected);
        EXPECT_EQ (editor->isPopupMenuEnabled(), c.menu);

        // false keeps the edited text, which the label then takes over.
        label.hideEditor (false);
        EXPECT_EQ (label.getText(), c.expected);
    }
}

TEST (KRLabel, SetTextIsNeverLimited)
{
    KRLabel label ("l", "");
    label.maxTextLength = 3;
    // A limit of 3 still lets setText store all 22 characters.
    label.setText ("much longer than three", juce::dontSendNotification);
    EXPECT_EQ (label.getText(), "much longer than three");
}
