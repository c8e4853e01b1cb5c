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
}

juce::Font KRFonts::getMyriadProFont()
{
    static const auto font = embeddedFont (RuiCompsBinaryData::SansRegular_otf, RuiCompsBinaryData::SansRegular_otfSize);
    return font;
}

juce::Font KRFonts::getMyriadProBoldFont()
{
    static const auto font = embeddedFont (RuiCompsBinaryData::SansBold_otf, RuiCompsBinaryData::SansBold_otfSize);
    return font;
}

juce::Font KRFonts::getFreePixelRegular()
{
    static const auto font = embeddedFont (RuiCompsBinaryData::PixelRegular_ttf, RuiCompsBinaryData::PixelRegular_ttfSize);
    return font;
}
}
