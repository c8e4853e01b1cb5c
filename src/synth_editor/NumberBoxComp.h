#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The slider behind the display's number boxes: a bar whose whole face is
    its value text.

    - `valueToText`, when set, replaces the slider's own text (the time boxes
      print milliseconds or seconds with it).
    - Typed text is read with its unit (see `NumberBoxText::parseTypedValue`):
      "1.5 s" typed into a box shown in milliseconds gives 1500 ms, a bare
      number is in the unit the box shows; text that cannot be read leaves the
      value as it was. `valueUnit` is the unit the value is kept in; empty
      means "the unit the box shows" (a fixed suffix, or none).
    - The box takes the keyboard focus when the mouse enters it, and the up and
      down arrow keys then step the value by a hundredth of its range. Every
      key pressed while it has the focus stops here.

    Message thread only. */
class NumberBoxComp : public juce::Slider
{
public:
    explicit NumberBoxComp (const juce::String& name);

    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** One arrow-key step: 10 ^ log10(range / 100), in single precision. */
    double arrowKeyStep() const;

    std::function<juce::String (double)> valueToText;
    juce::String valueUnit;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberBoxComp)
};
