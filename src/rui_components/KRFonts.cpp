#include "rui_components/KRFonts.h"

#include "RuiCompsBinaryData.h"
#include "rui_components/FallbackTypeface.h"

namespace rui_components
{
namespace
{
/** The embedded face for what it covers, the fallback fonts for the rest.
    The embedded data lives as long as the program. */
juce::Font embeddedFont (const char* data, int size, const std::vector<std::shared_ptr<const FontFile>>& fallbacks)
{
    auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    std::shared_ptr<const FontFile> file = FontFile::inMemory (data, (size_t) size);
    return juce::Font (juce::Typeface::Ptr (new FallbackTypeface (std::move (face), std::move (file), fallbacks)));
}

std::vector<std::shared_ptr<const FontFile>> fallbackFonts (bool bold)
{
    return fallbackfonts::open (fallbackfonts::find (bold, fallbackfonts::defaultFolders()));
}

/** The three fonts, made on first use. Released when JUCE shuts down
    (DeletedAtShutdown), not at static destruction: JUCE's leak detector
    counts its objects before the statics go, and would report the glyphs
    a static font still holds. */
struct EmbeddedFonts final : private juce::DeletedAtShutdown
{
    ~EmbeddedFonts() override { clearSingletonInstance(); }

    const std::vector<std::shared_ptr<const FontFile>> regularFallbacks = fallbackFonts (false);
    const std::vector<std::shared_ptr<const FontFile>> boldFallbacks = fallbackFonts (true);

    const juce::Font regular = embeddedFont (RuiCompsBinaryData::SansRegular_otf, RuiCompsBinaryData::SansRegular_otfSize, regularFallbacks);
    const juce::Font bold = embeddedFont (RuiCompsBinaryData::SansBold_otf, RuiCompsBinaryData::SansBold_otfSize, boldFallbacks);
    const juce::Font pixel = embeddedFont (RuiCompsBinaryData::PixelRegular_ttf, RuiCompsBinaryData::PixelRegular_ttfSize, regularFallbacks);

    JUCE_DECLARE_SINGLETON (EmbeddedFonts, false)
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedFonts)
}

// clang-format off
juce::Font KRFonts::getMyriadProFont()     { return EmbeddedFonts::getInstance()->regular; }
juce::Font KRFonts::getMyriadProBoldFont() { return EmbeddedFonts::getInstance()->bold; }
juce::Font KRFonts::getFreePixelRegular()  { return EmbeddedFonts::getInstance()->pixel; }
}
// clang-format on
