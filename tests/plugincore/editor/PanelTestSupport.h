#pragma once

#include "ShellEditorFixture.h"
#include "support/MouseEvents.h"

namespace editortest
{
/** Enters `text` into `slider`'s value field as a confirmed edit does (the
    field tells the slider, which takes the value inside a drag). */
inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
    {
        if (auto* field = dynamic_cast<juce::Label*> (child))
        {
            field->setText (text, juce::sendNotificationSync);
            return;
        }
    }

    FAIL() << "the slider has no value field";
}

/** Renames through `label` as a confirmed edit does. */
inline void typeInto (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::sendNotificationSync);
}
} // namespace editortest
