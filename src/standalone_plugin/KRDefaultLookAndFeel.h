#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the audio/MIDI settings panel: the framework's device widgets
    in the dark skin, with every text in the regular sans face.

    Texts follow their component's size: labels and combo boxes at 0.75 x the
    height (a label attached to a component: that component's height), text buttons at 0.6 x, each at most 14; pop-up menus at 16. Combo
    boxes are flat fields in 0xff242424 (whatever their own background colour)
    with a small down arrow; lists, selected rows and menus are dark too.

    Owned by the panel that installs it; message thread only.
*/
class KRDefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 fieldColour = 0xff242424;

    KRDefaultLookAndFeel();
    ~KRDefaultLookAndFeel() override = default;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** Every label in the panel, whatever its own font, draws with this one. */
    juce::Font getLabelFont (juce::Label&) override;

private:
    juce::Font withHeight (float height);

    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRDefaultLookAndFeel)
};
