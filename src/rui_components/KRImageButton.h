#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The library's picture button: a juce::ImageButton with a component name.
    Owners give it its pictures with setImages. Message thread only. */
class KRImageButton : public juce::ImageButton
{
public:
    explicit KRImageButton (const juce::String& buttonName);
    ~KRImageButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRImageButton)
};
