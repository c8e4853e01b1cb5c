/*
 * Keeps one copy of each embedded font and switches the label between them by key. applyFontHeight
 * resizes the current key's copy and applies it again. The editor hook limits how much text can be
 * typed.
 */
#include "rui_components/KRLabel.h"

#include "rui_components/KRFonts.h"

KRLabel::KRLabel (const juce::String& labelName, const juce::String& labelText)
    : juce::Label (labelName, labelText),
      pixelFont (rui_components::KRFonts::getFreePixelRegular()),
      sansFont (rui_components::KRFonts::getMyriadProFont())
{
    setFontToUse ("Myriad");
}

KRLabel::~KRLabel() = default;

void KRLabel::setFontToUse (const juce::String& key)
{
    if (key == "Myriad")
    {
        fontKey = key;
        setFont (sansFont);
    }
    else if (key == "FreePixel")
    {
        fontKey = key;
        setFont (pixelFont);
    }
}

void KRLabel::applyFontHeight (float height)
{
    fontHeight = height;

    if (fontKey == "Myriad")
        sansFont.setHeight (height);
    else if (fontKey == "FreePixel")
        pixelFont.setHeight (height);

    // Applying the font again is needed because setHeight changed only the stored copy, not the
    // font the label already holds.
    setFontToUse (fontKey);
}

void KRLabel::editorShown (juce::TextEditor* shownEditor)
{
    if (shownEditor == nullptr || maxTextLength == 0)
        return;

    // The empty character set allows every character. Passing true hands ownership of the filter
    // to the editor.
    shownEditor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maxTextLength, {}), true);
    shownEditor->setPopupMenuEnabled (false);
}
