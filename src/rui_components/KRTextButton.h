#pragma once

#include "rui_components/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A toggle button that paints itself from colours, pictures and a font held
    in the button. Every click flips its toggle state.

    The two-element arrays are indexed by the toggle state: [0] while off,
    [1] while on. Owners assign the members directly; the next paint uses
    them (call repaint() when changing them while shown). Message thread only. */
class KRTextButton : public juce::TextButton
{
public:
    /** Shows `buttonName` as its text, as juce::TextButton does; the second
        argument is the framework's tooltip (owners pass an empty one). */
    KRTextButton (const juce::String& buttonName, const juce::String& toolTip);
    ~KRTextButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** Where the text goes in a w x h button when the current picture pushes
        it `pictureOffset` pixels right: the framework's text-button indents
        for this font, moved down by 2 pixels. */
    juce::Rectangle<int> textArea (int w, int h, int pictureOffset) const;

    /** The fill for toggle state `state` and the given mouse state. */
    juce::Colour backgroundFor (int state, bool highlighted, bool down) const;

    /** The text colour for toggle state `state`. */
    juce::Colour textColourFor (int state) const;

    std::array<juce::Image, 2> pictures;
    int pictureX = 10;
    std::array<juce::Colour, 2> backgroundColours { palette::buttonOff, palette::accentButton };
    std::array<juce::Colour, 2> outlineColours { palette::clear, palette::clear };
    std::array<juce::Colour, 2> textColours { palette::white, palette::black };
    juce::String styleName { "Regular" };
    juce::Font font;
    int justification = juce::Justification::centred;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRTextButton)
};
