#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace KRPluginCore
{
/** The value tip's look: a dark rounded box with a black outline and the
    text in white, bold, centred, wrapped at 400 pixels. The box's size and
    place are the framework's. */
class KRTooltipWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KRTooltipWindowLookAndFeel();
    ~KRTooltipWindowLookAndFeel() override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    juce::Font tooltipFont;
};
} // namespace KRPluginCore
