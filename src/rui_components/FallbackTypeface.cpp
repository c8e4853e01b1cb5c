/*
 * Provides a typeface that draws each character from the primary face when that face covers it,
 * and otherwise from the first fallback font that does, together with helpers that find and open
 * those fallback fonts. When JUCE first needs a character's glyph, `loadGlyphIfPossible` asks
 * `fontFor` for the drawing font. It then takes either that fallback's outline and advance, or the
 * primary face's outline, width and kerning through `loadFromPrimary`. The fallbacks come from
 * `defaultFolders`, then `find`, then `open`, whose result is handed to the constructor.
 */
#include "rui_components/FallbackTypeface.h"

namespace rui_components
{
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, std::shared_ptr<const FontFile> primaryFont,
                                    std::vector<std::shared_ptr<const FontFile>> fallbackFonts)
    : primary (std::move (primaryFace)),
      primaryFile (std::move (primaryFont)),
      fallbacks (std::move (fallbackFonts))
{
    jassert (primary != nullptr);
    setCharacteristics (primary->getName(), primary->getStyle(), primary->getAscent(), L' ');
}

const FontFile* FallbackTypeface::fontFor (juce::juce_wchar c) const
{
    // Without `primaryFile` there is no character map to test, so every character is left to the
    // primary; null therefore means "the primary draws it".
    if (primaryFile == nullptr || primaryFile->covers (c))
        return nullptr;

    // Fallbacks are asked in the order given, and the first that covers `c` wins, so a character
    // both fallbacks have comes from the first one.
    for (const auto& font : fallbacks)
        if (font->covers (c))
            return font.get();

    return nullptr;
}

bool FallbackTypeface::loadGlyphIfPossible (juce::juce_wchar c)
{
    // If the fallback's `getGlyph` fails (no outline glyph, zero height or a decompose error), the
    // primary is tried instead.
    if (const auto* font = fontFor (c))
    {
        juce::Path outline;
        float advance = 0.0f;

        if (font->getGlyph (c, outline, advance))
        {
            // Once added, the glyph is found without calling back here, so each character is
            // resolved once.
            addGlyph (c, outline, advance);
            return true;
        }
    }

    return loadFromPrimary (c);
}

bool FallbackTypeface::loadFromPrimary (juce::juce_wchar c)
{
    juce::Path outline;

    if (! primary->getOutlineForGlyph ((int) c, outline))
        return false;

    // The advance is the primary's own width of the single character, so text the primary covers
    // spaces exactly as with the face alone.
    addGlyph (c, outline, primary->getStringWidth (juce::String::charToString (c)));

    // Kerning is only known through `primaryFile`, which gives it in the same full-height units.
    if (primaryFile != nullptr)
        for (const auto& [next, amount] : primaryFile->getKerningAfter (c))
            addKerningPair (c, next, amount);

    return true;
}

//==============================================================================
namespace fallbackfonts
{
namespace
{
/** A fallback font: its usual path on Debian and its file name. */
struct Known
{
    const char* path;
    const char* fileName;
};

constexpr Known wideSans { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf" };
constexpr Known wideSansBold { "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf" };
constexpr Known japanese { "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf", "VL-PGothic-Regular.ttf" };

juce::File locate (const Known& font, const juce::Array<juce::File>& folders)
{
    // The usual path is checked first, which avoids a recursive scan when the package is
    // installed.
    if (const juce::File usual (font.path); usual.existsAsFile())
        return usual;

    // Folders are searched in order, and the first matching file anywhere below a folder is taken;
    // entries that are not directories are skipped.
    for (const auto& folder : folders)
        if (folder.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, font.fileName, juce::File::findFiles))
                return entry.getFile();

    // An empty `File` means "not found"; `find` compares against `juce::File()` to leave it out.
    return {};
}
} // namespace

juce::Array<juce::File> find (bool bold, const juce::Array<juce::File>& folders)
{
    juce::Array<juce::File> files;

    // This order is the fallback order: the wide sans (bold or regular) before the Japanese
    // gothic.
    for (const auto* font : { bold ? &wideSansBold : &wideSans, &japanese })
        if (const auto file = locate (*font, folders); file != juce::File())
            files.add (file);

    return files;
}

juce::Array<juce::File> defaultFolders()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // `XDG_DATA_HOME` is used only when it is set and absolute; otherwise the folder is
    // `~/.local/share`.
    const auto userData = dataHome.isNotEmpty() && juce::File::isAbsolutePath (dataHome) ? juce::File (dataHome)
                                                                                         : home.getChildFile (".local/share");

    // The user's folders come before the system's, so a user's copy found by name wins over a
    // system one.
    return { userData.getChildFile ("fonts"), home.getChildFile (".fonts"), juce::File ("/usr/local/share/fonts"),
             juce::File ("/usr/share/fonts") };
}

std::vector<std::shared_ptr<const FontFile>> open (const juce::Array<juce::File>& files)
{
    std::vector<std::shared_ptr<const FontFile>> fonts;

    // Files that `FontFile::open` rejects are dropped, and the order of the rest is kept.
    for (const auto& file : files)
        if (auto font = FontFile::open (file))
            fonts.push_back (std::move (font));

    return fonts;
}
} // namespace fallbackfonts
} // namespace rui_components
