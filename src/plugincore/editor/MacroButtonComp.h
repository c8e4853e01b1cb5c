#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Map" buttons of the macro panel, and its show toggle: a picture
    button drawn from three embedded "Map" plates (dark, lighter while
    hovered, amber while pressed or on).

    A release on a button that is on switches it off and runs its click
    action, even inside a radio group (the framework alone keeps a radio
    button on), so a Map button that is on can be switched off by clicking it
    again. Message thread only. */
class MacroButtonComp : public juce::ImageButton
{
public:
    enum ButtonType
    {
        showToggleType = 0, ///< the master-mode toggle: clicking toggles it
        mapButtonType = 1   ///< a Map button
    };

    /** Made to toggle on click, then given the Map button type. */
    MacroButtonComp();

    /** Installs the three pictures and lets clicks toggle the button exactly
        for the show toggle's type. Any other type changes nothing. */
    void setButtonType (ButtonType type);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroButtonComp)
};
