#include "rui_components/KRFonts.h"

#include "RuiCompsBinaryData.h"

namespace rui_components
{
namespace
{
juce::Font embeddedFont (const char* data, int size)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data, (size_t) size));
}

/** The three fonts, made on first use. Released when JUCE shuts down
    (DeletedAtShutdown), not at static destruction: JUCE's leak detector
    counts its objects before the statics go, and would report the glyphs
    a static font still holds. */
struct EmbeddedFonts final : private juce::DeletedAtShutdown
{
    ~EmbeddedFonts() override { clearSingletonInstance(); }

    const juce::Font regular = embeddedFont (RuiCompsBinaryData::SansRegular_otf, RuiCompsBinaryData::SansRegular_otfSize);
    const juce::Font bold = embeddedFont (RuiCompsBinaryData::SansBold_otf, RuiCompsBinaryData::SansBold_otfSize);
    const juce::Font pixel = embeddedFont (RuiCompsBinaryData::PixelRegular_ttf, RuiCompsBinaryData::PixelRegular_ttfSize);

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
