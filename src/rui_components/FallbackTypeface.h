#pragma once

#include "rui_components/FontFile.h"

namespace rui_components
{
/** A typeface that keeps the look of one face for every character that face
    has and draws each other character from the first fallback font that has
    it, so a name in any script shows as letters rather than as the face's
    placeholder.

    The skin's embedded faces cover Latin-1 only, and JUCE's own fallback
    never starts for them: its FreeType faces answer a missing character with
    the placeholder glyph. Here the choice is made per character, by the
    fonts' character maps, once, when the character is first drawn.

    Glyphs of the primary face are that face's own (outline, advance and
    kerning), so text it covers draws exactly as with the face alone. A
    fallback glyph is scaled to the same full height, baseline on baseline. A
    character no font has draws as the primary face's placeholder. Glyphs are
    loaded as JUCE's own typefaces load theirs, on the thread that draws
    (the message thread). */
class FallbackTypeface : public juce::CustomTypeface
{
public:
    /** `primary` draws; `primaryFile` is the same font read by FreeType, for
        its character map and kerning; `fallbacks` are asked in order. Name,
        style and ascent are the primary's, so fonts that name the primary's
        style keep this typeface. */
    FallbackTypeface (juce::Typeface::Ptr primary, std::shared_ptr<const FontFile> primaryFile,
                      std::vector<std::shared_ptr<const FontFile>> fallbacks);

    /** The font that draws `c`: the primary (null) or one of the fallbacks. */
    const FontFile* fontFor (juce::juce_wchar c) const;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar c) override;

private:
    bool loadFromPrimary (juce::juce_wchar c);

    const juce::Typeface::Ptr primary;
    const std::shared_ptr<const FontFile> primaryFile;
    const std::vector<std::shared_ptr<const FontFile>> fallbacks;
};

/** Where the fallback fonts are looked for and which ones. */
namespace fallbackfonts
{
/** The font files that draw what the embedded faces lack, in the order they
    are asked: a wide sans-serif (Latin Extended, Greek, Cyrillic, Hebrew and
    more; the bold one for `bold`), then a Japanese gothic. Each is looked for
    under its usual path below /usr/share/fonts (Debian's packages
    fonts-dejavu-core and fonts-vlgothic) and then by its file name in
    `folders` and their sub-folders. Files not found are left out: none found
    gives an empty list, and the typefaces then draw what they cover only. */
juce::Array<juce::File> find (bool bold, const juce::Array<juce::File>& folders);

/** The folders searched after the usual paths: the user's and the system's
    font folders. */
juce::Array<juce::File> defaultFolders();

/** The fallback fonts `find` names, opened; unreadable files are left out. */
std::vector<std::shared_ptr<const FontFile>> open (const juce::Array<juce::File>& files);
} // namespace fallbackfonts
} // namespace rui_components
