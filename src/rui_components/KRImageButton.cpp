/*
 * Passes the name straight to juce::ImageButton and does no other set-up.
 */
#include "rui_components/KRImageButton.h"

KRImageButton::KRImageButton (const juce::String& buttonName)
    : juce::ImageButton (buttonName)
{
}

KRImageButton::~KRImageButton() = default;
