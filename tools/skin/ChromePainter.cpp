/*
 * Paints the window chrome pictures and writes the synth list file. paintChrome runs four groups:
 * title bar, dialog and splash; header buttons; preset browser icons and plates; and the synth
 * list entry. Each group writes files under the writer's root. The glyph functions draw one shape
 * into a given area in a given colour, so a single shape serves every state. states and retina
 * expand one glyph into default/hover/active variants and 1x/2x file pairs. stateColour ties the
 * colour to State, and paintSynthList throws std::runtime_error when its XML file cannot be
 * written.
 */
#include "ChromePainter.h"

#include "SkinLook.h"

namespace velmora::skin
{
namespace
{
using Glyph = std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)>;

// Not every group uses all three: carets and Donate plates come only in normal and hover.
enum class State { normal, hover, active };

// Amber when active, light grey on hover, the caption colour otherwise.
juce::Colour stateColour (State s)
{
    return s == State::active ? look::amber : (s == State::hover ? juce::Colour (0xffe6e6e6) : look::caption);
}

void stroke (juce::Graphics& g, const juce::Path& p, float width)
{
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// "@2x" pictures: the named 2x file and its 1x companion.
void retina (PictureWriter& w, const juce::String& path2x, int width, int height, const PictureWriter::Draw& draw)
{
    w.writePair (path2x.replace ("@2x", ""), path2x, width, height, draw);
}

// ---- glyphs, drawn into a square area --------------------------------------------
void gear (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    const auto centre = a.getCentre();
    const float r = a.getWidth() * 0.5f;
    juce::Path p;
    // Each pass adds one tooth pointing up from the origin, then rotates the whole path by an
    // eighth turn, carrying every earlier tooth along. After eight passes the teeth sit at eight
    // evenly spaced angles. A tooth spans radii r down to 0.5r, so it overlaps the 0.72r body.
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        p.addRectangle (-r * 0.14f, -r, r * 0.28f, r * 0.5f);
        p.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi / 8.0f));
    }
    p.addEllipse (-r * 0.72f, -r * 0.72f, r * 1.44f, r * 1.44f);
    // Built around the origin so the rotations pivot there, then moved to the area's centre.
    p.applyTransform (juce::AffineTransform::translation (centre));
    g.fillPath (p);
    // The hole is painted in the panel colour rather than left transparent.
    g.setColour (look::panel);
    g.fillEllipse (juce::Rectangle<float> (r * 0.6f, r * 0.6f).withCentre (centre));
}

void midiPlug (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c, bool lit)
{
    g.setColour (c);
    g.drawEllipse (a.reduced (1.0f), 1.6f);
    const auto centre = a.getCentre();
    const float r = a.getWidth() * 0.28f;
    for (int i = 0; i < 5; ++i)
    {
        // The angles run from 0.5π to 1.5π in quarter steps. i = 0 gives (0, -0.8r), i = 2 gives
        // (r, 0) and i = 4 gives (0, 0.8r), so the five pins lie on an arc on the right of the
        // centre; the 0.2 term flattens it vertically.
        const float angle = juce::MathConstants<float>::pi * (0.5f + (float) i * 0.25f);
        const auto pin = centre + juce::Point<float> (std::cos (angle + juce::MathConstants<float>::pi) * r,
                                                      std::sin (angle) * r * 0.2f + std::sin (angle + juce::MathConstants<float>::pi) * r);
        g.fillEllipse (juce::Rectangle<float> (a.getWidth() * 0.11f, a.getWidth() * 0.11f).withCentre (pin));
    }
    // A small bar 1.15r below the centre.
    g.fillRect (juce::Rectangle<float> (a.getWidth() * 0.16f, a.getWidth() * 0.1f).withCentre (centre.translated (0.0f, r * 1.15f)));
    // The lit variant adds an amber glow over the middle 40% of the glyph.
    if (lit)
        look::glow (g, a.withSizeKeepingCentre (a.getWidth() * 0.4f, a.getWidth() * 0.4f), look::amber, 2.0f);
}

void macroDials (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    const float d = a.getWidth() * 0.42f;
    // dx and dy pick a corner: a knob's left edge is the area's left plus dx times (width - d), so
    // 1 puts it flush right.
    for (auto [dx, dy] : { std::pair { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 1.0f }, { 1.0f, 1.0f } })
    {
        const juce::Rectangle<float> knob (a.getX() + dx * (a.getWidth() - d), a.getY() + dy * (a.getHeight() - d), d, d);
        g.drawEllipse (knob.reduced (0.8f), 1.4f);
        // Each pointer runs from the knob's centre up and to the right.
        g.drawLine (knob.getCentreX(), knob.getCentreY(), knob.getCentreX() + d * 0.25f, knob.getY() + d * 0.2f, 1.4f);
    }
}

void speaker (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    juce::Path p;
    // A filled cone: a box on the left widening into a horn that spans 10%..90% of the height at
    // 55% of the width.
    p.startNewSubPath (a.getX(), a.getY() + a.getHeight() * 0.35f);
    p.lineTo (a.getX() + a.getWidth() * 0.25f, a.getY() + a.getHeight() * 0.35f);
    p.lineTo (a.getX() + a.getWidth() * 0.55f, a.getY() + a.getHeight() * 0.1f);
    p.lineTo (a.getX() + a.getWidth() * 0.55f, a.getY() + a.getHeight() * 0.9f);
    p.lineTo (a.getX() + a.getWidth() * 0.25f, a.getY() + a.getHeight() * 0.65f);
    p.lineTo (a.getX(), a.getY() + a.getHeight() * 0.65f);
    p.closeSubPath();
    g.fillPath (p);
    juce::Path wave;
    // Two arcs centred on the horn's front edge at 0.3 and 0.45 of the size, from 0.6 to 2.5
    // radians, which with JUCE's clockwise-from-top angles opens to the right.
    wave.addCentredArc (a.getX() + a.getWidth() * 0.55f, a.getCentreY(), a.getWidth() * 0.3f, a.getHeight() * 0.3f, 0.0f, 0.6f, 2.5f, true);
    wave.addCentredArc (a.getX() + a.getWidth() * 0.55f, a.getCentreY(), a.getWidth() * 0.45f, a.getHeight() * 0.45f, 0.0f, 0.6f, 2.5f, true);
    stroke (g, wave, 1.5f);
}

void list (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    for (int i = 0; i < 3; ++i)
    {
        // Rows at 20%, 50% and 80% of the height, each a 3-unit dot and a bar starting 6 units in.
        const float y = a.getY() + a.getHeight() * (0.2f + 0.3f * (float) i);
        g.fillEllipse (a.getX(), y - 1.5f, 3.0f, 3.0f);
        g.fillRoundedRectangle (a.getX() + 6.0f, y - 1.0f, a.getWidth() - 6.0f, 2.0f, 1.0f);
    }
}

void disk (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    // Outline, a filled shutter at the top and a label frame over the lower part.
    g.drawRoundedRectangle (a.reduced (1.0f), 2.0f, 1.6f);
    g.fillRect (a.getX() + a.getWidth() * 0.28f, a.getY() + 1.0f, a.getWidth() * 0.44f, a.getHeight() * 0.3f);
    g.drawRect (a.getX() + a.getWidth() * 0.22f, a.getY() + a.getHeight() * 0.55f, a.getWidth() * 0.56f, a.getHeight() * 0.35f, 1.2f);
}

void star (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c, bool filled)
{
    juce::Path p;
    // Inner radius 0.22 of the width and outer radius half the width, so the star just fits the
    // area's width.
    p.addStar (a.getCentre(), 5, a.getWidth() * 0.22f, a.getWidth() * 0.5f, 0.0f);
    g.setColour (c);
    if (filled)
        g.fillPath (p);
    else
        g.strokePath (p, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered));
}

void caret (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c, float angle)
{
    juce::Path p;
    // A chevron pointing right in unit coordinates around the origin.
    p.startNewSubPath (-0.25f, -0.5f);
    p.lineTo (0.25f, 0.0f);
    p.lineTo (-0.25f, 0.5f);
    // Rotated first, then scaled by 0.7 of the width, then moved to the centre. An angle of 0
    // points right, π left, and π/2 down because y grows downward.
    p.applyTransform (juce::AffineTransform::rotation (angle).scaled (a.getWidth() * 0.7f).translated (a.getCentre()));
    g.setColour (c);
    stroke (g, p, 2.0f);
}

void magnifier (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    // The lens fills the top-left 68% and the handle runs from near its bottom-right to the area's
    // corner.
    const auto lens = a.withSize (a.getWidth() * 0.68f, a.getHeight() * 0.68f);
    g.drawEllipse (lens.reduced (1.0f), 1.6f);
    g.drawLine (lens.getRight() - 1.5f, lens.getBottom() - 1.5f, a.getRight() - 1.0f, a.getBottom() - 1.0f, 2.0f);
}

void folder (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    juce::Path p;
    // Body and tab are one path, so they fill as a single shape.
    p.addRoundedRectangle (a.getX(), a.getY() + a.getHeight() * 0.25f, a.getWidth(), a.getHeight() * 0.65f, 1.5f);
    p.addRoundedRectangle (a.getX(), a.getY() + a.getHeight() * 0.12f, a.getWidth() * 0.45f, a.getHeight() * 0.2f, 1.0f);
    g.fillPath (p);
}

void stack (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    // Each outline shifts 2 right and 3 up. i = 0 starts 8 down at the left, and i = 2 starts 2
    // down and 4 in; at w - 4 by h - 8 every one ends exactly at the area's bottom or right edge.
    for (int i = 0; i < 3; ++i)
        g.drawRoundedRectangle (a.getX() + (float) i * 2.0f, a.getY() + (float) (2 - i) * 3.0f + 2.0f, a.getWidth() - 4.0f,
                                a.getHeight() - 8.0f, 1.5f, 1.3f);
}

void cross (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour c, float width)
{
    g.setColour (c);
    g.drawLine (a.getX(), a.getY(), a.getRight(), a.getBottom(), width);
    g.drawLine (a.getRight(), a.getY(), a.getX(), a.getBottom(), width);
}

// ---- picture groups ---------------------------------------------------------------
void states (PictureWriter& w, const juce::String& stem2x, int size, const Glyph& glyph)
{
    // The "%" in the stem is replaced with default, hover and active, and each name becomes a
    // 1x/2x square pair.
    constexpr std::pair<const char*, State> names[] = { { "default", State::normal }, { "hover", State::hover }, { "active", State::active } };
    for (auto [name, state] : names)
        retina (w, stem2x.replace ("%", name), size, size, [&glyph, s = state] (auto& g, float width, float height) {
            // The glyph is inset by 20% of the width on each side, so a 30-unit picture leaves an
            // 18-unit glyph.
            glyph (g, juce::Rectangle<float> (width, height).reduced (width * 0.2f), stateColour (s));
        });
}

void textPlate (juce::Graphics& g, float w, float h, const juce::String& text, State s)
{
    const juce::Rectangle<float> a (w, h);
    // The plate lightens on hover; the caption is 42% of the plate's height and takes the state's
    // colour.
    look::raisedPlate (g, a, 4.0f, s == State::hover ? juce::Colour (0xff525252) : look::bandLight, look::bandDark);
    look::spacedText (g, text, a, look::sans (h * 0.42f), stateColour (s), 0.15f);
    if (s == State::active)
    {
        g.setColour (look::amber);
        g.fillRect (a.reduced (8.0f, 0.0f).withTop (h - 3.0f).withHeight (1.5f));
    }
}

void paintHeader (PictureWriter& w)
{
    const juce::String dir = "Images/HeaderComp/";
    states (w, dir + "btn-menu-settings-%@2x.png", 30, gear);
    states (w, dir + "btn-menu-midinolight-%@2x.png", 30, [] (auto& g, auto a, auto c) { midiPlug (g, a, c, false); });
    states (w, dir + "btn-menu-midilight-%@2x.png", 30, [] (auto& g, auto a, auto c) { midiPlug (g, a, c, true); });
    states (w, dir + "btn-menu-addtcontrols-%@2x.png", 30, macroDials);
    states (w, dir + "btn-menu-soundoff-%@2x.png", 30, speaker);
    states (w, dir + "btn-menu-presetsearch-%@2x.png", 30, list);
    states (w, dir + "btn-menu-presetsaved-%@2x.png", 30, disk);
    // stateColour gives amber only for active, so only the active star is filled.
    states (w, dir + "btn-menu-presetfave-%@2x.png", 30, [] (auto& g, auto a, auto c) { star (g, a, c, c == look::amber); });

    // Carets come in default and hover only, as 20 x 30 pictures with the glyph in a centred 12 x
    // 12. The left caret is the right one turned by π.
    for (auto [name, angle] : { std::pair { "caretleft", juce::MathConstants<float>::pi }, { "caretright", 0.0f } })
        for (auto [state, s] : { std::pair { "default", State::normal }, { "hover", State::hover } })
            retina (w, dir + "btn-menu-" + name + "-" + state + "@2x.png", 20, 30, [a = angle, st = s] (auto& g, float width, float height) {
                caret (g, juce::Rectangle<float> (width, height).withSizeKeepingCentre (12.0f, 12.0f), stateColour (st), a);
            });

    retina (w, dir + "ico-caret-down@2x.png", 12, 12, [] (auto& g, float width, float height) {
        // Turned a quarter turn so it points down.
        caret (g, juce::Rectangle<float> (width, height), look::caption, juce::MathConstants<float>::halfPi);
    });
    retina (w, dir + "preset-combobox@2x.png", 240, 30, [] (auto& g, float width, float height) {
        g.setColour (look::field);
        // Inset half a unit so the 1-unit outline lies inside the picture.
        g.fillRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 4.0f);
        g.setColour (look::bandLight);
        g.drawRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 4.0f, 1.0f);
    });
    retina (w, dir + "bg-menu-cpu@2x.png", 80, 30, [] (auto& g, float width, float height) {
        g.setColour (look::field);
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, 4.0f);
        // "CPU" sits left in a 30-unit strip from x = 6, leaving the rest of the field empty.
        look::spacedText (g, "CPU", { 6.0f, 0.0f, 30.0f, height }, look::sans (10.0f), look::caption, 0.15f,
                          juce::Justification::centredLeft);
    });
    retina (w, dir + "Halvorn_text_white@2x.png", 100, 20, [] (auto& g, float width, float height) {
        look::spacedText (g, "HALVORN", { width, height }, look::sans (15.0f), juce::Colours::white, 0.35f);
    });
    // Donate has only normal and hover pictures.
    w.writeSingle (dir + "Donate_normal.png", 76, 30, [] (auto& g, float width, float height) { textPlate (g, width, height, "DONATE", State::normal); }, 2);
    w.writeSingle (dir + "Donate_over.png", 76, 30, [] (auto& g, float width, float height) { textPlate (g, width, height, "DONATE", State::hover); }, 2);
}

void paintWindowChrome (PictureWriter& w)
{
    struct Button { const char* path; int kind; bool hover; };
    // kind 0 is close, 1 minimize and 2 maximize.
    const Button buttons[] = {
        { "Images/TitleBar/mac-close-default.png", 0, false }, { "Images/TitleBar/mac-close-hover.png", 0, true },
        { "Images/TitleBar/mac-minimize-default.png", 1, false }, { "Images/TitleBar/mac-minimize-hover.png", 1, true },
        { "Images/TitleBar/mac-maximize-default.png", 2, false }, { "Images/TitleBar/mac-maximize-hover.png", 2, true },
        { "Images/TitleBar/New/close_icon.png", 0, false }, { "Images/TitleBar/New/close_hover_icon.png", 0, true },
    };
    // Shown 12 x 12; drawn at 24 x 24 so they stay sharp on dense screens.
    for (const auto& b : buttons)
        w.writeSingle (b.path, 12, 12, [b] (auto& g, float width, float height) {
            const juce::Rectangle<float> a (width, height);
            g.setColour (b.hover ? look::amber : juce::Colour (0xff5a5a5a));
            g.fillEllipse (a.reduced (0.5f));
            // The default state is a plain grey dot; the marks appear only on hover.
            if (! b.hover)
                return;
            const auto mark = a.reduced (3.5f);
            g.setColour (juce::Colour (0xff2e2e2e));
            // Close gets a cross. The others get a horizontal bar, and maximize adds a vertical
            // one, making a plus.
            if (b.kind == 0)
                cross (g, mark, juce::Colour (0xff2e2e2e), 1.2f);
            else
                g.fillRect (mark.withSizeKeepingCentre (mark.getWidth(), 1.2f));
            if (b.kind == 2)
                g.fillRect (mark.withSizeKeepingCentre (1.2f, mark.getHeight()));
        }, 2);

    w.writeSingle ("Images/TitleBar/New/Modal_Dailog_bg.png", 520, 340, [] (auto& g, float width, float height) {
        // A vertical gradient from the dialog colour down to dark grey, with a faint white
        // outline.
        g.setGradientFill (juce::ColourGradient (look::dialog, 0.0f, 0.0f, juce::Colour (0xff3a3a3a), 0.0f, height, false));
        g.fillRect (0.0f, 0.0f, width, height);
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.drawRect (0.0f, 0.0f, width, height, 1.0f);
    });

    // The splash window writes its version line in dark text at (453, 624,
    // 235, 20) of the picture, so the picture is that tall and light there.
    w.writeSingle ("Images/Splash.png", 900, 660, [] (auto& g, float width, float height) {
        // Rows above y = 610 are a dark gradient and rows below are light. An amber line runs
        // along the 3 units just above the split.
        constexpr float band = 610.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3a), 0.0f, 0.0f, juce::Colour (0xff1e1e1e), 0.0f, band, false));
        g.fillRect (0.0f, 0.0f, width, band);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdedede), 0.0f, band, juce::Colour (0xffc4c4c4), 0.0f, height, false));
        g.fillRect (0.0f, band, width, height - band);
        g.setColour (look::amber);
        g.fillRect (0.0f, band - 3.0f, width, 3.0f);
        // A thin amber rule between the title (y 200..320) and the subtitle (y 350..380), 120
        // units in from each side.
        g.fillRect (120.0f, 330.0f, width - 240.0f, 2.0f);
        look::spacedText (g, "VELMORA", { 0.0f, 200.0f, width, 120.0f }, look::sans (96.0f), look::amber, 0.25f);
        look::spacedText (g, "TWO-OSCILLATOR ANALOG SYNTHESIZER", { 0.0f, 350.0f, width, 30.0f }, look::sans (18.0f), look::text, 0.25f);
        // The maker's name goes in the light band at x 40..240, clear of the version line's area.
        look::spacedText (g, "HALVORN", { 40.0f, 624.0f, 200.0f, 20.0f }, look::sans (13.0f), juce::Colour (0xff3a3a3a), 0.4f,
                          juce::Justification::centredLeft);
    });
}

// One recognisable glyph per preset type.
void typeGlyph (juce::Graphics& g, const juce::String& type, juce::Rectangle<float> a, juce::Colour c)
{
    g.setColour (c);
    juce::Path p;
    const float l = a.getX(), t = a.getY(), wd = a.getWidth(), ht = a.getHeight();
    // Each type builds one path and an unknown type leaves it empty, so nothing is drawn. Sequence
    // bar heights follow (i * 3) % 5, giving 0.3, 0.72, 0.44, 0.86 and 0.58 of the height.
    // Electric Piano and Keys share the keyboard outline.
    if (type == "Bass")              { p.startNewSubPath (l, t + ht * 0.5f); p.cubicTo (l + wd * 0.3f, t - ht * 0.2f, l + wd * 0.7f, t + ht * 1.2f, l + wd, t + ht * 0.5f); }
    else if (type == "Lead")         { p.startNewSubPath (l, t + ht); p.lineTo (l + wd * 0.5f, t); p.lineTo (l + wd * 0.5f, t + ht); p.lineTo (l + wd, t); }
    else if (type == "Pad")          { p.addRoundedRectangle (a.reduced (0.0f, ht * 0.25f), ht * 0.25f); }
    else if (type == "Strings")      { for (int i = 0; i < 4; ++i) { p.startNewSubPath (l + wd * (0.2f + 0.2f * (float) i), t); p.lineTo (l + wd * (0.2f + 0.2f * (float) i), t + ht); } }
    else if (type == "Drums")        { p.addEllipse (a.reduced (wd * 0.05f, ht * 0.2f)); p.startNewSubPath (l + wd * 0.1f, t); p.lineTo (l + wd * 0.45f, t + ht * 0.45f); }
    else if (type == "Sound Effects") { p.addStar (a.getCentre(), 8, wd * 0.15f, wd * 0.5f); }
    else if (type == "Brass and Winds") { p.startNewSubPath (l, t + ht * 0.45f); p.lineTo (l + wd * 0.6f, t + ht * 0.45f); p.lineTo (l + wd, t); p.lineTo (l + wd, t + ht); p.lineTo (l + wd * 0.6f, t + ht * 0.55f); p.lineTo (l, t + ht * 0.55f); }
    else if (type == "Sequence")     { for (int i = 0; i < 5; ++i) { const float h = ht * (0.3f + 0.14f * (float) ((i * 3) % 5)); p.addRectangle (l + wd * 0.2f * (float) i, t + ht - h, wd * 0.14f, h); } }
    else if (type == "Electric Piano" || type == "Keys") { p.addRectangle (a); for (int i = 1; i < 4; ++i) { p.startNewSubPath (l + wd * 0.25f * (float) i, t); p.lineTo (l + wd * 0.25f * (float) i, t + ht); } }
    else if (type == "Organ")        { for (int i = 0; i < 5; ++i) { p.startNewSubPath (l + wd * 0.2f * (float) i + wd * 0.1f, t); p.lineTo (l + wd * 0.2f * (float) i + wd * 0.1f, t + ht * (0.3f + 0.15f * (float) (i % 3))); } }
    else if (type == "Vocal")        { p.addRoundedRectangle (l + wd * 0.35f, t, wd * 0.3f, ht * 0.6f, wd * 0.15f); p.addCentredArc (a.getCentreX(), t + ht * 0.4f, wd * 0.3f, ht * 0.3f, 0.0f, juce::MathConstants<float>::halfPi, juce::MathConstants<float>::pi * 1.5f, true); p.startNewSubPath (a.getCentreX(), t + ht * 0.7f); p.lineTo (a.getCentreX(), t + ht); }
    // All the glyph shapes are stroked, never filled, even the closed ones.
    g.strokePath (p, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // Electric Piano adds a filled dot centred on the top-right corner to tell it from Keys.
    if (type == "Electric Piano")
        g.fillEllipse (juce::Rectangle<float> (wd * 0.2f, wd * 0.2f).withCentre ({ l + wd, t }));
}

void paintBrowser (PictureWriter& w)
{
    const juce::String dir = "Images/PresetBrowser/";
    // Writes one square picture with the glyph inset by 12% of the width on each side.
    const auto icon = [&w, &dir] (const juce::String& name, int size, juce::Colour c, const Glyph& glyph) {
        w.writeSingle (dir + name, size, size, [&glyph, c] (auto& g, float width, float height) {
            glyph (g, juce::Rectangle<float> (width, height).reduced (width * 0.12f), c);
        }, 2);
    };

    icon ("search-icon.png", 16, look::caption, magnifier);
    icon ("icon-preset-default.png", 20, look::caption, list);
    icon ("icon-folder-default.png", 20, look::caption, folder);
    // The side panel shows its "active" icons on its orange "on" background.
    icon ("icon-folder-active.png", 20, look::recess, folder);
    icon ("icon-save-default.png", 20, look::caption, disk);
    icon ("icon-save-active.png", 20, look::recess, disk);
    icon ("icon-bank-default.png", 20, look::caption, stack);
    icon ("icon-bank-active.png", 20, look::recess, stack);
    // Default and active favourites are both outlines, differing only in colour; only the "on"
    // picture is a filled amber star.
    icon ("icon-favorite-default.png", 16, look::caption, [] (auto& g, auto a, auto c) { star (g, a, c, false); });
    icon ("icon-favorite-active.png", 16, look::text, [] (auto& g, auto a, auto c) { star (g, a, c, false); });
    icon ("icon-favorite-on-default.png", 16, look::amber, [] (auto& g, auto a, auto c) { star (g, a, c, true); });

    // Drawn at the size the browser page shows them (56 x 26 and 40 x 24), so
    // their captions stay readable.
    for (auto [name, caption] : { std::pair { "type", "TYPE" }, { "style", "STYLE" }, { "bank", "BANK" } })
        for (auto [state, s] : { std::pair { "default", State::normal }, { "hover", State::hover }, { "active", State::active } })
            w.writeSingle (dir + "btn-" + name + "-" + state + ".png", 56, 26,
                           [text = caption, st = s] (auto& g, float width, float height) { textPlate (g, width, height, text, st); }, 2);
    // Clear comes in the default state only.
    w.writeSingle (dir + "btn-clear-default.png", 40, 24, [] (auto& g, float width, float height) { textPlate (g, width, height, "CLEAR", State::normal); }, 2);

    struct Thumb { const char* stem; const char* text; };
    // Bank thumbnails are 96-unit plates with a stack glyph above the centre and a caption near
    // the bottom; hover lightens the plate and turns both amber.
    for (const auto& t : { Thumb { "preset-bank-thumb-halvorn", "FACTORY" }, Thumb { "preset-bank-thumb-mybank", "MY BANK" } })
        for (const bool hover : { false, true })
            w.writeSingle (dir + t.stem + (hover ? "-hover.png" : "-default.png"), 96, 96, [t, hover] (auto& g, float width, float height) {
                look::raisedPlate (g, { width, height }, 8.0f, hover ? juce::Colour (0xff555555) : look::bandLight, look::bandDark);
                stack (g, juce::Rectangle<float> (width, height).withSizeKeepingCentre (36.0f, 30.0f).translated (0.0f, -12.0f), hover ? look::amber : look::caption);
                look::spacedText (g, t.text, { 0.0f, height - 34.0f, width, 20.0f }, look::sans (12.0f), hover ? look::amber : look::text, 0.15f);
            }, 2);

    // File names are the type name plus "_icon.png" with spaces kept, e.g. "Sound
    // Effects_icon.png". The glyph gets the 32-unit picture less 6 on each side.
    for (const char* type : { "Bass", "Strings", "Drums", "Sound Effects", "Brass and Winds", "Sequence", "Electric Piano",
                              "Organ", "Vocal", "Lead", "Keys", "Pad" })
        w.writeSingle (dir + type + "_icon.png", 32, 32, [t = juce::String (type)] (auto& g, float width, float height) {
            typeGlyph (g, t, juce::Rectangle<float> (width, height).reduced (6.0f), look::amber);
        }, 2);
}

void paintSynthList (PictureWriter& w)
{
    const juce::String dir = "Images/SynthBrowser/";
    for (auto [state, s] : { std::pair { "normal", State::normal }, { "hover", State::hover }, { "active", State::active } })
        w.writeSingle (dir + "Velmora_" + state + ".png", 300, 150, [st = s] (auto& g, float width, float height) {
            look::raisedPlate (g, { width, height }, 8.0f, look::bandLight, look::bandDark);
            // Six knob rings across the top at a 42-unit pitch from x = 30; the rings turn amber
            // only when active.
            for (int i = 0; i < 6; ++i)
            {
                const juce::Rectangle<float> knob (30.0f + (float) i * 42.0f, 30.0f, 26.0f, 26.0f);
                g.setColour (look::recess);
                g.fillEllipse (knob);
                g.setColour (st == State::active ? look::amber : look::glyphOff);
                g.drawEllipse (knob.reduced (2.0f), 1.5f);
            }
            look::spacedText (g, "VELMORA", { 0.0f, 80.0f, width, 40.0f }, look::sans (28.0f), stateColour (st), 0.25f);
            // The active entry also gets an amber border inset by 1 unit.
            if (st == State::active)
            {
                g.setColour (look::amber);
                g.drawRoundedRectangle (1.0f, 1.0f, width - 2.0f, height - 2.0f, 8.0f, 2.0f);
            }
        }, 2);

    // Entry names carry the maker's 10-character prefix, which the list strips.
    const auto xml = juce::String ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SynthBrowser>\n  <DATA>\n"
                                   "    <SYNTH Name=\"Halvorn - Velmora\" normalImage=\"") + dir + "Velmora_normal.png\" hoverImage=\""
                     + dir + "Velmora_hover.png\" activeImage=\"" + dir + "Velmora_active.png\"/>\n  </DATA>\n</SynthBrowser>\n";
    // The list file is written straight under the writer's root, not through PictureWriter;
    // failure throws and ends paintChrome.
    if (! w.root().getChildFile (dir + "synth_browser_Info.xml").replaceWithText (xml))
        throw std::runtime_error ("cannot write the synth option list");
}
} // namespace

// Runs the groups in this order; an exception from any group stops the groups after it.
void paintChrome (PictureWriter& writer)
{
    paintWindowChrome (writer);
    paintHeader (writer);
    paintBrowser (writer);
    paintSynthList (writer);
}

} // namespace velmora::skin
