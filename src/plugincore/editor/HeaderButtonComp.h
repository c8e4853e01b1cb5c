#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture toggle of the header bar (settings, MIDI learn, macros): three
    pictures from the skin's "Images/HeaderComp" folder, the down picture
    shown while pressed or on. Message thread only. */
class HeaderButtonComp : public juce::ImageButton
{
public:
    enum ButtonType
    {
        settings = 0,
        midiWithoutDevice = 1, ///< no MIDI input was connected when the header was built
        midiWithDevice = 2,
        macros = 3
    };

    /** Clicking toggles it; settings pictures. */
    HeaderButtonComp();

    /** Loads and sets the pictures of `type`; another number changes nothing. */
    void setButtonType (ButtonType type);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButtonComp)
};
