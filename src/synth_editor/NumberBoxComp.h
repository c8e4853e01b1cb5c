#pragma once

#include "analog_engine/KREngineBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The slider behind the display's number boxes: a bar whose whole face is
    its value text.

    - `valueToText`, when set, replaces the slider's own text (the time boxes
      print milliseconds or seconds with it).
    - After `showEngineValues`, the text is the engine's value of the
      parameter rather than the value the box holds, and typed text is read
      as the engine's value.
    - Typed text is read with its unit (see `NumberBoxText::parseTypedValue`):
      "1.5 s" typed into a box shown in milliseconds gives 1500 ms, a bare
      number is in the unit the box shows; text that cannot be read leaves the
      value as it was. `valueUnit` is the unit the value is kept in; empty
      means "the unit the box shows" (a fixed suffix, or none).
    - The box takes the keyboard focus when the mouse enters it, and the up and
      down arrow keys then step the value by a hundredth of its range, or by
      one of its steps when that is more. Every key pressed while it has the
      focus stops here. While it has the focus (itself, or its value field
      while typed into) the box is framed, so the player sees which box the
      keys change.

    Message thread only. */
class NumberBoxComp : public juce::Slider
{
public:
    explicit NumberBoxComp (const juce::String& name);

    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    void paintOverChildren (juce::Graphics& g) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }
    void focusOfChildComponentChanged (FocusChangeType) override { repaint(); }

    /** One arrow-key step: 10 ^ log10(range / 100), in single precision, but
        at least the slider's interval. */
    double arrowKeyStep() const;

    /** From now on the box shows, and reads typed text as, the engine's value
        of its parameter. The box holds the host parameter's value, linear on
        the parameter's range (as its attachment sets it up), and the engine
        takes that position through the parameter's curve: a sustain time the
        host holds as 400 of 0..1000 is 1000 x 0.4^3 = 64 in the engine. Both
        values are in the parameter's units, so the box prints and reads the
        engine's value as it would its own. A linear parameter's engine value
        is its own value: the box then shows that. */
    void showEngineValues (const KREngineBase::Parameter& engineParameter);

    /** The value the box shows for `value` (a value it could hold), and the
        value it holds to show `shown`: the engine's value and the host's
        after `showEngineValues` of a curved parameter, else the same. */
    double shownValue (double value);
    double valueOfShown (double shown);

    std::function<juce::String (double)> valueToText;
    juce::String valueUnit;

private:
    std::optional<KREngineBase::Parameter> curvedParameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumberBoxComp)
};
