#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The label used throughout the editor: a juce::Label that knows the two
    embedded font families by a short key ("Myriad", the regular sans face,
    and "FreePixel", the pixel face) and can limit how many characters its
    in-place editor accepts.

    The label keeps its own copy of each family's font (public, so an owner
    can change their heights); it never changes them itself. Message thread
    only. */
class KRLabel : public juce::Label
{
public:
    /** A label showing `labelText` in the regular sans face at height 14. */
    KRLabel (const juce::String& labelName, const juce::String& labelText);
    ~KRLabel() override;

    /** "Myriad" or "FreePixel" (exact, case-sensitive) makes that family's
        stored font the label's font and records the key; any other key
        changes nothing. */
    void setFontToUse (const juce::String& key);

    /** Sets `fontHeight` and gives the stored font of the current key that
        height, then makes it the label's font: the one step every owner that
        scales a label takes. */
    void applyFontHeight (float height);

    /** Characters the in-place editor accepts; 0 = no limit. Set it before
        editing starts. juce::Label::setText is never limited. */
    int maxTextLength = 0;

    /** A height kept for owners that scale the label (see applyFontHeight). */
    float fontHeight = 14.0f;

    /** The family in use: "Myriad" or "FreePixel". */
    juce::String fontKey { "Myriad" };

    /** The style that goes with the key; only owners read it. */
    juce::String styleName { "Regular" };

    juce::Font pixelFont;
    juce::Font sansFont;

protected:
    /** With a length limit, restricts the editor to that many characters and
        switches its right-click menu off. Replaces the framework's step, so
        editor-shown listeners and onEditorShow are not called. */
    void editorShown (juce::TextEditor* shownEditor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRLabel)
};
