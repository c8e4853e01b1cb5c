/*
 * Draws piano keys and the keyboard's back panel, and writes them as 1x/2x picture pairs. drawKey
 * paints one black or white key, released or pressed, in its own w × h units. paintKeyboard walks
 * panelControls twice: first it writes both states of every midiKey into folders built from image
 * or onImage plus the key name, then it writes the back panel and the note-key holder. drawKey and
 * drawKeyboardBackPanel are also declared in the header.
 */
#include "KeyboardPainter.h"

#include "SkinLook.h"
#include "SkinTable.h"

namespace velmora::skin
{

void drawKey (juce::Graphics& g, float w, float h, bool black, bool pressed)
{
    const juce::Rectangle<float> key (0.0f, 0.0f, w, h);

    if (black)
    {
        // A pressed key sinks: its front lip gets shorter.
        const float lip = pressed ? 4.0f : 8.0f;
        g.setColour (juce::Colour (0xff0a0a0a));
        g.fillRoundedRectangle (key, 2.0f);
        // The top face is narrowed by 2 units on each side and stops at the lip; at height 80 it
        // ends at 72 released and 76 pressed.
        const auto top = key.reduced (2.0f, 0.0f).withTrimmedBottom (lip);
        g.setGradientFill (juce::ColourGradient (juce::Colour (pressed ? 0xff262626 : 0xff303030), 0.0f, top.getY(),
                                                 juce::Colour (0xff161616), 0.0f, top.getBottom(), false));
        g.fillRoundedRectangle (top, 1.5f);
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        // A 1-unit highlight sits 1.5 units inside the top face's left edge, with 3 units clear at
        // each end.
        g.fillRect (top.getX() + 1.5f, top.getY() + 3.0f, 1.0f, top.getHeight() - 6.0f);
    }
    else
    {
        // White keys show a lower band of lip height, 5 released and 2 pressed, drawn over the
        // gradient.
        const float lip = pressed ? 2.0f : 5.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colour (pressed ? 0xffd2cec6 : 0xffeeebe4), 0.0f, 0.0f,
                                                 juce::Colour (pressed ? 0xffc4c0b8 : 0xffdcd8d0), 0.0f, h, false));
        g.fillRoundedRectangle (key, 2.5f);
        g.setColour (juce::Colour (0xffb4b0a8));
        g.fillRoundedRectangle (key.withTop (h - lip), 2.5f);
        g.setColour (juce::Colour (0xff8c8982));
        // Inset by half a unit so the 1-unit outline stays inside the picture.
        g.drawRoundedRectangle (key.reduced (0.5f), 2.5f, 1.0f);
    }

    // Where the keys disappear under the panel they lie in its shadow.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, 7.0f, false));
    // Drawn after either key body, so black and white keys get the same 7-unit shadow.
    g.fillRect (key.withHeight (7.0f));

    if (pressed)
    {
        g.setColour (look::amber.withAlpha (0.9f));
        // A 2-unit band at the top marks a pressed key. It is inset 3 units on black keys and 2 on
        // white ones, and drawn after the shadow so the shadow does not dim it.
        g.fillRect (key.reduced (black ? 3.0f : 2.0f, 0.0f).withHeight (2.0f));
    }
}

void drawKeyboardBackPanel (juce::Graphics& g, float w, float h)
{
    g.setColour (juce::Colour (0xff121212));
    g.fillRect (0.0f, 0.0f, w, h);
    // A strip of dark felt along the top edge, as under a real key bed's lid.
    g.setColour (juce::Colour (0xff4a2a10));
    g.fillRect (0.0f, 0.0f, w, 3.0f);
    g.setColour (juce::Colours::black);
    // The 1-unit outline goes over both the fill and the felt strip.
    g.drawRect (0.0f, 0.0f, w, h, 1.0f);
}

void paintKeyboard (PictureWriter& writer)
{
    for (const auto& c : panelControls())
    {
        if (c.style != ControlStyle::midiKey)
            continue;

        for (const bool pressed : { false, true })
        {
            // The folder comes from image for the released state and onImage for the pressed one,
            // plus the key name; key25 released gives image + "key25/100/key25.png".
            const juce::String folder = juce::String (pressed ? c.onImage : c.image) + c.name;
            const juce::String file = "/" + juce::String (c.name) + ".png";
            writer.writePair (folder + "/100" + file, folder + "/200" + file, c.width, c.height,
                              [&c, pressed] (auto& g, float w, float h) { drawKey (g, w, h, c.blackKey, pressed); });
        }
    }

    for (const auto& c : panelControls())
    {
        // Entries named keyboardBackPanel at any other y are skipped, so the picture is sized from
        // that one entry alone.
        if (c.name == "keyboardBackPanel" && c.y == 476.0) // the entry a reader keeps
            writer.writePair (c.image, c.image2x, c.width, c.height, drawKeyboardBackPanel);
        else if (c.name == "keyboardNoteKey")
            writer.writePair (c.image, c.image2x, c.width, c.height,
                              [] (auto& g, float w, float h) { drawKey (g, w, h, false, false); });
    }
}

} // namespace velmora::skin
