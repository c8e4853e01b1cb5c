/*
 * Installs the box's own look-and-feel member at construction and detaches it in the destructor,
 * before that member is destroyed.
 */
#include "rui_components/KRComboBox.h"

KRComboBox::KRComboBox (const juce::String& boxName)
    : juce::ComboBox (boxName)
{
    setLookAndFeel (&comboLookAndFeel);
}

KRComboBox::~KRComboBox()
{
    setLookAndFeel (nullptr);
}
