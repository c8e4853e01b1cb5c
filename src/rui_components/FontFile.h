#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rui_components
{
/** One font opened with FreeType, read for the characters it has and their
    outlines. The face is read from the file as glyphs are asked for (only
    the tables it needs are held), or used in place from memory that the
    caller keeps.

    Outlines come as JUCE's typefaces make them: in units of the face's full
    height (ascender minus descender, so a font of height h draws them h
    high), x to the right, y down, the baseline at y 0.

    Any thread; calls are serialised inside. */
class FontFile
{
public:
    /** The font in `file`, or null when it cannot be read as one. */
    static std::unique_ptr<FontFile> open (const juce::File& file);

    /** The font in `data`, which must stay unchanged for the object's
        life; null when it is not a font. */
    static std::unique_ptr<FontFile> inMemory (const void* data, size_t size);

    ~FontFile();

    /** True when the font has a glyph of its own for `c` (not the
        placeholder it draws for every character it lacks). */
    bool covers (juce::juce_wchar c) const;

    /** The outline of `c` and the distance to the next character (in the
        units above); false when the font has no such glyph. */
    bool getGlyph (juce::juce_wchar c, juce::Path& outline, float& advance) const;

    /** The kerning pairs that begin with `c`: each character the font has
        that moves when it follows `c`, with the amount (in the units above),
        as the font's kerning table gives them. */
    std::vector<std::pair<juce::juce_wchar, float>> getKerningAfter (juce::juce_wchar c) const;

    /** The family and style the font names itself. */
    juce::String getFamily() const;
    juce::String getStyle() const;

    FontFile (const FontFile&) = delete;
    FontFile& operator= (const FontFile&) = delete;

private:
    struct Face;
    explicit FontFile (std::unique_ptr<Face> face);

    std::unique_ptr<Face> face;
    mutable std::mutex lock;
};
} // namespace rui_components
