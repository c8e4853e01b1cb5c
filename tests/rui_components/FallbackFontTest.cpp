// Text in scripts the embedded faces lack: drawn from the system's fallback
// fonts, while what the faces cover keeps their own glyphs.

#include "rui_components/FallbackTypeface.h"
#include "rui_components/KRFonts.h"

#include "RuiCompsBinaryData.h"

#include <gtest/gtest.h>

using rui_components::KRFonts;

namespace
{
juce::Typeface::Ptr typefaceOf (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Path outlineOf (juce::Typeface& face, juce::juce_wchar c)
{
    juce::Path path;
    face.getOutlineForGlyph ((int) c, path);
    return path;
}

struct Role
{
    const char* name;
    juce::Font font;
    juce::Typeface::Ptr embedded;
};

std::vector<Role> roles()
{
    return {
        { "regular", KRFonts::getMyriadProFont(), typefaceOf (RuiCompsBinaryData::SansRegular_otf, RuiCompsBinaryData::SansRegular_otfSize) },
        { "bold", KRFonts::getMyriadProBoldFont(), typefaceOf (RuiCompsBinaryData::SansBold_otf, RuiCompsBinaryData::SansBold_otfSize) },
        { "pixel", KRFonts::getFreePixelRegular(), typefaceOf (RuiCompsBinaryData::PixelRegular_ttf, RuiCompsBinaryData::PixelRegular_ttfSize) },
    };
}

/** Letters of Latin Extended, Cyrillic, Greek, Hebrew and Japanese (kana and
    kanji), none of which the embedded faces have. */
const juce::String otherScripts = juce::CharPointer_UTF8 ("\xc5\x81\xc5\xba\xd0\x96\xd0\xaf\xce\xa9\xce\xbb\xd7\xa9\xd7\x90"
                                                          "\xe3\x82\xab\xe3\x81\xaa\xe6\x97\xa5\xe8\xaa\x9e");
}

TEST (FallbackFonts, LettersTheEmbeddedFacesLackAreDrawnNotThePlaceholder)
{
    for (const auto& role : roles())
    {
        SCOPED_TRACE (role.name);
        auto& drawn = *role.font.getTypefacePtr();
        // What the embedded face draws for a character it lacks (none has this one).
        const auto placeholder = outlineOf (*role.embedded, 0x10fffd);

        for (auto t = otherScripts.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            SCOPED_TRACE (juce::String::charToString (c).toStdString());

            const auto glyph = outlineOf (drawn, c);
            EXPECT_FALSE (glyph.isEmpty());
            EXPECT_FALSE (glyph == placeholder) << "drawn as the face's placeholder (install tools/packages-run.txt)";
            EXPECT_GT (drawn.getStringWidth (juce::String::charToString (c)), 0.0f);
        }
    }
}

TEST (FallbackFonts, WhatTheEmbeddedFacesCoverKeepsTheirGlyphsWidthsAndKerning)
{
    const juce::String covered = juce::CharPointer_UTF8 ("Velmora AV To Wa \xc3\x84\xc3\xb6\xc3\xbc\xc3\x9f 0123 \xc2\xa9");

    for (const auto& role : roles())
    {
        SCOPED_TRACE (role.name);
        auto& drawn = *role.font.getTypefacePtr();

        for (auto t = covered.getCharPointer(); ! t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            EXPECT_TRUE (outlineOf (drawn, c) == outlineOf (*role.embedded, c)) << juce::String::charToString (c);
        }

        EXPECT_FLOAT_EQ (drawn.getStringWidth (covered), role.embedded->getStringWidth (covered));
        EXPECT_FLOAT_EQ (drawn.getAscent(), role.embedded->getAscent());
    }
}

TEST (FallbackFonts, WithoutFallbackFontsEveryCharacterIsTheFacesOwnAndNothingFails)
{
    using namespace rui_components;
    const auto* data = RuiCompsBinaryData::SansRegular_otf;
    const auto size = (size_t) RuiCompsBinaryData::SansRegular_otfSize;
    const auto embedded = typefaceOf (data, (int) size);

    // Files that are missing or are no fonts are left out.
    const auto notAFont = juce::File::createTempFile ("ttf");
    ASSERT_TRUE (notAFont.replaceWithText ("no font"));
    EXPECT_TRUE (fallbackfonts::open ({ notAFont, notAFont.getSiblingFile ("gone.ttf") }).empty());
    EXPECT_TRUE (FontFile::inMemory ("no font", 7) == nullptr);
    notAFont.deleteFile();

    // No fallback, or no character map of the face at all: the face alone.
    for (std::shared_ptr<const FontFile> map : { std::shared_ptr<const FontFile> (FontFile::inMemory (data, size)), std::shared_ptr<const FontFile>() })
    {
        FallbackTypeface alone (typefaceOf (data, (int) size), map, {});
        EXPECT_EQ (alone.fontFor (0x416), nullptr);
        EXPECT_TRUE (outlineOf (alone, 0x416) == outlineOf (*embedded, 0x416));
        EXPECT_TRUE (outlineOf (alone, 'V') == outlineOf (*embedded, 'V'));
        EXPECT_FLOAT_EQ (alone.getStringWidth (otherScripts), embedded->getStringWidth (otherScripts));
    }
}
