#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** The look of the library's combo box (KRComboBox owns one): a flat box in
    its own background colour with a small arrow, text in the regular sans
    face that reaches under the arrow, and black pop-up menus. One per
    combo box, since the font is rewritten on every query. */
class KRComboBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KRComboBoxLookAndFeel();
    ~KRComboBoxLookAndFeel() override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

    /** The regular sans face at min(0.75 x box height, 14). */
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    /** Text at (1, 1, width - 10, height - 2): it runs under the arrow. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    juce::Font comboFont;

    static constexpr juce::uint32 popupMenuBackground = 0xff000000;
    static constexpr juce::uint32 popupMenuHighlight = 0xff17181b;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRComboBoxLookAndFeel)
};
}
