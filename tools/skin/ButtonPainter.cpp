/*
 * Draws the panel's button pictures. paintButtons walks the control table and, for each button
 * control, renders its on and off stems through drawButton. drawButton dispatches on the look: a
 * power switch, a section-selector frame with its lamp, or an option key with a glyph (waveform,
 * filter mode, Hz or note). A path already written is skipped, so a stem shared by several
 * controls is drawn once. Each picture is written as a 100 and a 200 pair, with the path's "_x_"
 * replaced by the folder name; drawing works in 1x units given as w and h.
 */
#include "ButtonPainter.h"

#include "SkinLook.h"

#include <set>

namespace velmora::skin
{
namespace
{
// Builds the open glyph path inside a, with y growing downward, so t is the top and b the bottom.
// Looks without a case (power, selector, sync) return an empty path.
juce::Path waveGlyph (ButtonLook look, juce::Rectangle<float> a)
{
    juce::Path p;
    const float l = a.getX(), r = a.getRight(), t = a.getY(), b = a.getBottom(), m = a.getCentreY();
    switch (look)
    {
        case ButtonLook::waveSine:
            // One full sine cycle in 24 straight segments with an amplitude of half the height,
            // starting and ending on the centre line.
            p.startNewSubPath (l, m);
            for (int i = 1; i <= 24; ++i)
            {
                const float x = (float) i / 24.0f;
                p.lineTo (l + x * a.getWidth(), m - std::sin (x * juce::MathConstants<float>::twoPi) * a.getHeight() * 0.5f);
            }
            break;
        case ButtonLook::waveSaw:
            p.startNewSubPath (l, b);
            p.lineTo (a.getCentreX(), t);
            p.lineTo (a.getCentreX(), b);
            p.lineTo (r, t);
            break;
        case ButtonLook::waveRect:
            p.startNewSubPath (l, b);
            p.lineTo (l, t);
            p.lineTo (a.getCentreX(), t);
            p.lineTo (a.getCentreX(), b);
            p.lineTo (r, b);
            p.lineTo (r, t);
            break;
        case ButtonLook::modeLowPass:
            // The flat part sits 2 units below the top so the stroked line stays inside the area.
            p.startNewSubPath (l, t + 2.0f);
            p.lineTo (a.getCentreX(), t + 2.0f);
            p.quadraticTo (a.getCentreX() + 2.5f, t + 1.0f, r, b);
            break;
        case ButtonLook::modeHighPass:
            p.startNewSubPath (l, b);
            p.quadraticTo (a.getCentreX() - 2.5f, t + 1.0f, a.getCentreX(), t + 2.0f);
            p.lineTo (r, t + 2.0f);
            break;
        case ButtonLook::modeBandPass:
            // A quadratic peaks halfway between its end height and its control height. With t = 0
            // and b = 10, the control at -4 puts the peak at y = 3.
            p.startNewSubPath (l, b);
            p.quadraticTo (a.getCentreX(), t - 4.0f, r, b);
            break;
        case ButtonLook::modeFormant:
            p.startNewSubPath (l, b);
            p.quadraticTo (l + a.getWidth() * 0.25f, t - 3.0f, a.getCentreX(), m + 1.0f);
            p.quadraticTo (l + a.getWidth() * 0.75f, t - 1.0f, r, b);
            break;
        default:
            break;
    }
    return p;
}

void drawNote (juce::Graphics& g, juce::Rectangle<float> a)
{
    // The head is half the area's width wide and three quarters of that tall, at the bottom-left.
    // With the 7 x 10 area drawButton passes, that is 3.5 x 2.625.
    const float headW = a.getWidth() * 0.5f, headH = headW * 0.75f;
    const auto head = juce::Rectangle<float> (headW, headH).withPosition (a.getX(), a.getBottom() - headH);
    g.fillEllipse (head);
    const float stemX = head.getRight() - 0.6f;
    // The stem runs from the top of the area down to the middle of the head, just inside the
    // head's right edge.
    g.fillRect (stemX, a.getY(), 1.1f, a.getHeight() - headH * 0.5f);
    juce::Path flag;
    flag.startNewSubPath (stemX + 1.0f, a.getY());
    flag.quadraticTo (stemX + 4.5f, a.getY() + 2.0f, stemX + 3.5f, a.getY() + 5.5f);
    g.strokePath (flag, juce::PathStrokeType (1.0f));
}

void drawPower (juce::Graphics& g, juce::Rectangle<float> a, bool on)
{
    look::raisedPlate (g, a, 4.0f, juce::Colour (0xff4a4a4a), juce::Colour (0xff343434));
    // The LED is the plate shrunk by 22% of its width and 36% of its height on each side.
    const auto led = a.reduced (a.getWidth() * 0.22f, a.getHeight() * 0.36f);
    if (on)
    {
        look::glow (g, led, look::amber, 4.0f);
        g.setColour (look::amberLight);
    }
    else
    {
        g.setColour (look::amberDim);
    }
    g.fillRoundedRectangle (led, led.getHeight() * 0.5f);
    g.setColour (juce::Colours::white.withAlpha (on ? 0.35f : 0.06f));
    // A highlight strip over the top 40% of the LED, stronger when lit.
    g.fillRoundedRectangle (led.withHeight (led.getHeight() * 0.4f).reduced (1.0f, 0.0f), 1.0f);
}

/** A section's frame: the lamp in its top-left corner, lit (with the frame's
    outline) while the section is on the panel's display. Transparent
    elsewhere, so the plate drawn on the panel shows through. */
void drawSelector (juce::Graphics& g, juce::Rectangle<float> frame, bool on)
{
    if (on)
    {
        g.setColour (look::amber.withAlpha (0.55f));
        // Reduced by half the 1.5 stroke width so the outline stays inside the frame.
        g.drawRoundedRectangle (frame.reduced (0.75f), 5.0f, 1.5f);
    }

    // Positioned from the origin, not from frame's corner; this lines up because drawButton always
    // passes an area starting at (0, 0).
    const auto a = juce::Rectangle<float> ((float) selectorLampWidth, (float) selectorLampHeight)
                       .withPosition ((float) selectorLampInset, (float) selectorLampInset);
    look::raisedPlate (g, a, 3.0f, juce::Colour (0xff4a4a4a), juce::Colour (0xff343434));
    // A miniature display: lit when its section is on the panel's display.
    const auto screen = a.reduced (5.0f, 4.0f);
    g.setColour (on ? look::amber : juce::Colour (0xff1c1c1c));
    g.fillRoundedRectangle (screen, 1.0f);
    g.setColour (on ? juce::Colour (0xff3a2600) : look::glyphOff.withAlpha (0.7f));
    // Two bars, one nearly full width and one about half, suggesting lines of text on the
    // miniature screen.
    g.fillRect (screen.getX() + 2.0f, screen.getY() + 2.0f, screen.getWidth() - 4.0f, 1.0f);
    g.fillRect (screen.getX() + 2.0f, screen.getY() + 4.5f, screen.getWidth() * 0.5f - 2.0f, 1.0f);
    if (on)
        look::glow (g, screen, look::amber, 1.5f);
}
} // namespace

// The area starts at (0, 0) at the picture's 1x size. Power and selector return early and so skip
// the key plate and the lit underline below.
void drawButton (juce::Graphics& g, float w, float h, ButtonLook look, bool on)
{
    const juce::Rectangle<float> a (0.0f, 0.0f, w, h);
    if (look == ButtonLook::power)
        return drawPower (g, a, on);
    if (look == ButtonLook::pageSelector)
        return drawSelector (g, a, on);

    // Option keys of a radio group: a dark cap whose glyph lights amber when chosen.
    look::raisedPlate (g, a, 3.0f, on ? juce::Colour (0xff3d3424) : juce::Colour (0xff464646),
                       on ? juce::Colour (0xff2b251b) : juce::Colour (0xff323232));
    const auto colour = on ? look::amberLight : look::glyphOff;
    const auto glyphArea = a.reduced (5.0f, 5.0f);
    g.setColour (colour);

    // Only the two sync looks bypass waveGlyph. Any other look that has no glyph case leaves a
    // bare cap.
    if (look == ButtonLook::syncHz)
    {
        g.setFont (look::sans (10.0f));
        g.drawText ("Hz", a, juce::Justification::centred, false);
    }
    else if (look == ButtonLook::syncNote)
    {
        drawNote (g, glyphArea.withSizeKeepingCentre (7.0f, 10.0f));
    }
    else
    {
        g.strokePath (waveGlyph (look, glyphArea),
                      juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The lit underline sits 4 units in from each side and 2.5 above the bottom.
    if (on)
    {
        g.setColour (look::amber);
        g.fillRect (a.getX() + 4.0f, a.getBottom() - 2.5f, a.getWidth() - 8.0f, 1.0f);
    }
}

void paintButtons (PictureWriter& writer)
{
    // Paths written so far. insert reports false when another control already produced the same
    // stem in the same state.
    std::set<std::string> done;
    for (const auto& c : panelControls())
    {
        if (c.style != ControlStyle::button)
            continue;

        for (const bool on : { true, false })
        {
            const auto& stem = on ? c.onStem : c.offStem;
            const auto path = buttonPath (stem, on ? "_On.png" : "_Off.png");
            if (! done.insert (path).second)
                continue;

            const juce::String pattern (path);
            // The pattern yields both the 100 and the 200 file name; the same drawing is rendered
            // at both sizes.
            writer.writePair (pattern.replace ("_x_", "100"), pattern.replace ("_x_", "200"), c.width, c.height,
                              [&c, on] (auto& g, float w, float h) { drawButton (g, w, h, c.look, on); });
        }
    }
}

} // namespace velmora::skin
