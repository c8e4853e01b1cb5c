/*
 * Opens fonts with FreeType and reads their character coverage, outlines, kerning and names, each
 * result scaled to the face's full height. `open` and `inMemory` build a `Face`, initialise its
 * own library, load the face and reject fonts without outlines. On any failure they return null,
 * and the `Face` destructor releases whatever had been created. Every query takes the mutex, then
 * maps the character to a glyph index, where 0 means missing. `getGlyph` replays an unscaled
 * outline through `OutlineBuilder` into a `juce::Path`, and `getKerningAfter` pairs `c` with every
 * mapped character.
 */
#include "rui_components/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace rui_components
{
/** A FreeType library of its own with the one face on it, so no two fonts
    ever share FreeType state across threads. */
struct FontFile::Face
{
    ~Face()
    {
        // A `Face` may be only partly built when opening fails, so only the handles that were set
        // are released; the face goes before the library that owns it.
        if (face != nullptr)
            FT_Done_Face (face);

        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace
{
/** What FT_Outline_Decompose calls for each piece of an outline, drawing it
    into a path in units of the face's full height with y down. */
struct OutlineBuilder
{
    juce::Path& path;
    float scale;

    // Negating y turns FreeType's y-up into JUCE's y-down. For example, with ascender 1900 and
    // descender -500 the scale is 1/2400, so (1200, 1900) becomes (0.5, about -0.79).
    juce::Point<float> toPoint (const FT_Vector* v) const { return { (float) v->x * scale, (float) -v->y * scale }; }

    static OutlineBuilder& of (void* user) { return *static_cast<OutlineBuilder*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        // FreeType starts every contour with a move, so the previous contour is closed here; the
        // first move has nothing to close.
        if (! b.path.isEmpty())
            b.path.closeSubPath();
        b.path.startNewSubPath (b.toPoint (to));
        // Returning 0 lets `FT_Outline_Decompose` go on, whereas a non-zero value would abort it.
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.lineTo (b.toPoint (to));
        return 0;
    }

    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.quadraticTo (b.toPoint (control), b.toPoint (to));
        return 0;
    }

    static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.cubicTo (b.toPoint (control1), b.toPoint (control2), b.toPoint (to));
        return 0;
    }
};
} // namespace

std::unique_ptr<FontFile> FontFile::open (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    auto face = std::make_unique<Face>();

    // The conditions short-circuit, so a later step runs only after the earlier ones succeed.
    // Bitmap-only faces are rejected because outlines are needed.
    if (FT_Init_FreeType (&face->library) != 0
        || FT_New_Face (face->library, file.getFullPathName().toRawUTF8(), 0, &face->face) != 0
        || ! FT_IS_SCALABLE (face->face))
        return nullptr;

    return std::unique_ptr<FontFile> (new FontFile (std::move (face)));
}

std::unique_ptr<FontFile> FontFile::inMemory (const void* data, size_t size)
{
    auto face = std::make_unique<Face>();

    // `FT_New_Memory_Face` reads the buffer in place, which is why `data` must outlive the object.
    if (data == nullptr || FT_Init_FreeType (&face->library) != 0
        || FT_New_Memory_Face (face->library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face->face) != 0
        || ! FT_IS_SCALABLE (face->face))
        return nullptr;

    return std::unique_ptr<FontFile> (new FontFile (std::move (face)));
}

FontFile::FontFile (std::unique_ptr<Face> opened)
    : face (std::move (opened))
{
}

FontFile::~FontFile() = default;

bool FontFile::covers (juce::juce_wchar c) const
{
    const std::scoped_lock guard (lock);
    // Glyph index 0 is the face's missing-glyph placeholder, so it does not count as covered.
    return FT_Get_Char_Index (face->face, (FT_ULong) c) != 0;
}

bool FontFile::getGlyph (juce::juce_wchar c, juce::Path& outline, float& advance) const
{
    const std::scoped_lock guard (lock);
    auto* f = face->face;
    const auto index = FT_Get_Char_Index (f, (FT_ULong) c);

    // With `FT_LOAD_NO_SCALE` the outline and metrics stay in font units, unhinted, with bitmaps
    // and transforms ignored; glyphs in any other format than outlines are refused.
    if (index == 0 || FT_Load_Glyph (f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
        || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    // The divisor is the face-wide ascender minus descender rather than the glyph's own box, so
    // every glyph shares one baseline and height.
    const auto height = (float) (f->ascender - f->descender);

    if (height <= 0.0f)
        return false;

    outline.clear();
    OutlineBuilder builder { outline, 1.0f / height };
    // Shift and delta of 0 pass coordinates through unchanged; the scaling happens in `toPoint`.
    const FT_Outline_Funcs funcs { &OutlineBuilder::moveTo, &OutlineBuilder::lineTo, &OutlineBuilder::conicTo,
                                   &OutlineBuilder::cubicTo, 0, 0 };

    if (FT_Outline_Decompose (&f->glyph->outline, &funcs, &builder) != 0)
        return false;

    // This closes the last contour, which no later move would close.
    if (! outline.isEmpty())
        outline.closeSubPath();

    // `horiAdvance` is in font units here, so the same division applies; for example, 1229 / 2400
    // is about 0.51.
    advance = (float) f->glyph->metrics.horiAdvance / height;
    return true;
}

std::vector<std::pair<juce::juce_wchar, float>> FontFile::getKerningAfter (juce::juce_wchar c) const
{
    const std::scoped_lock guard (lock);
    auto* f = face->face;
    std::vector<std::pair<juce::juce_wchar, float>> pairs;
    const auto left = FT_Get_Char_Index (f, (FT_ULong) c);
    const auto height = (float) (f->ascender - f->descender);

    // There is nothing to pair when the face has no kerning, lacks `c`, or has a non-positive
    // height.
    if (! FT_HAS_KERNING (f) || left == 0 || height <= 0.0f)
        return pairs;

    FT_UInt right = 0;

    // Every mapped character is tried as the right-hand glyph, so the cost grows with the size of
    // the character map. The loop ends when `FT_Get_Next_Char` reports glyph index 0.
    for (auto code = FT_Get_First_Char (f, &right); right != 0; code = FT_Get_Next_Char (f, code, &right))
    {
        FT_Vector kerning;

        // Only non-zero horizontal amounts are kept; they are unscaled and so divided by the
        // height like the outlines.
        if (FT_Get_Kerning (f, left, right, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
            pairs.emplace_back ((juce::juce_wchar) code, (float) kerning.x / height);
    }

    return pairs;
}

juce::String FontFile::getFamily() const
{
    const std::scoped_lock guard (lock);
    // A face without a family or style name gives an empty string.
    return juce::String (juce::CharPointer_UTF8 (face->face->family_name != nullptr ? face->face->family_name : ""));
}

juce::String FontFile::getStyle() const
{
    const std::scoped_lock guard (lock);
    return juce::String (juce::CharPointer_UTF8 (face->face->style_name != nullptr ? face->face->style_name : ""));
}
} // namespace rui_components
