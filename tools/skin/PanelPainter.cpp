/*
 * Paints the panel background, the display bezel and the display's separator lines through a
 * PictureWriter, so every draw function works in 1x design units and is rendered at 1x and 2x, or
 * at 2x only for the separators. The background is built in layers, and later layers cover earlier
 * ones: gradient fill, brand line, one framed plate per entry of panelPlates with its caption and
 * rule, knob captions taken from panelControls, the fixed switch labels, the key-bed recess and
 * four corner screws. Plate and knob positions come from the same table that the layout document
 * is written from, so painted captions line up with the controls placed over them.
 */
#include "PanelPainter.h"

#include "SkinLook.h"
#include "SkinTable.h"

namespace velmora::skin
{
namespace
{
// Pairs a plate's caption with its area as floats; drawBackground builds one for each plate it
// draws.
struct Section
{
    const char* caption;
    juce::Rectangle<float> area; // x, y, w, h in design pixels
};

struct Label
{
    const char* text;
    // Left edge, top and width of the label's box in design pixels; drawBackground gives every
    // label a fixed height of 11.
    float x, y, w;
};

// Captions of switches and option rows (knob captions come from the table).
const Label labels[] = {
    { "NOISE", 30, 164, 80 },   { "ON", 60, 264, 36 },
    { "WAVE", 430, 117, 72 },   { "WAVE", 430, 404, 72 },
    { "MODE", 1097, 117, 99 },  { "MODE", 1097, 404, 99 },
    { "SYNC", 234, 117, 47 },   { "SYNC", 234, 404, 47 },
    { "FOLLOW", 1045, 404, 48 },
    { "UNISON", 1240, 312, 60 }, { "GLIDE", 1356, 264, 44 },
    { "PITCH", 28, 531, 40 },   { "MOD", 65, 531, 40 },
};

// A 7 px disc centred on (x, y), shaded from its lighter top-left to its darker bottom-right, with
// a 1 px slot drawn from bottom-left to top-right and inset 1.5 px from the box corners.
void drawScrew (juce::Graphics& g, float x, float y)
{
    const auto r = juce::Rectangle<float> (7.0f, 7.0f).withCentre ({ x, y });
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6a6a), r.getX(), r.getY(),
                                             juce::Colour (0xff262626), r.getRight(), r.getBottom(), false));
    g.fillEllipse (r);
    g.setColour (juce::Colour (0xff1a1a1a));
    g.drawLine (r.getX() + 1.5f, r.getBottom() - 1.5f, r.getRight() - 1.5f, r.getY() + 1.5f, 1.0f);
}

// Draw callback for the background; w and h are the 1x canvas size, and the 2x picture gets the
// same values under a scaled context.
void drawBackground (juce::Graphics& g, float w, float h)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff363636), 0.0f, 0.0f, juce::Colour (0xff2a2a2a), 0.0f, h, false));
    g.fillRect (0.0f, 0.0f, w, h);

    // Brand line.
    look::spacedText (g, "VELMORA", { 30.0f, 12.0f, 260.0f, 36.0f }, look::sans (30.0f), look::amber, 0.22f,
                      juce::Justification::centredLeft);
    look::spacedText (g, "TWO-OSCILLATOR ANALOG SYNTHESIZER", { 250.0f, 22.0f, 400.0f, 20.0f }, look::sans (11.0f),
                      look::caption, 0.2f, juce::Justification::centredLeft);
    // The right-hand name is right-justified in a box running from w - 190 to w - 30, so it ends
    // 30 px from the edge whatever the canvas width.
    look::spacedText (g, "HALVORN", { w - 190.0f, 20.0f, 160.0f, 20.0f }, look::sans (13.0f), look::caption, 0.35f,
                      juce::Justification::centredRight);

    // Each plate is a dark copy shifted 1 px down as a drop shadow, then a gradient face inset 0.5
    // px, then a faint white outline inset 1 px.
    for (const auto& plate : panelPlates())
    {
        const juce::Rectangle<double> area (plate.x, plate.y, plate.width, plate.height);
        const Section s { plate.caption, area.toFloat() };
        g.setColour (juce::Colour (0xff1c1c1c));
        g.fillRoundedRectangle (s.area.translated (0.0f, 1.0f), 5.0f);
        g.setGradientFill (juce::ColourGradient (look::bandLight, 0.0f, s.area.getY(), look::bandDark, 0.0f, s.area.getBottom(), false));
        g.fillRoundedRectangle (s.area.reduced (0.5f), 5.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawRoundedRectangle (s.area.reduced (1.0f), 4.5f, 1.0f);
        // A plate with an empty caption, such as the tall plate below MASTER, gets its frame but
        // no caption or rule.
        if (juce::String (s.caption).isEmpty())
            continue;

        // Caption right of the selector's lamp, with a rule to the plate's end.
        const juce::Rectangle<float> captionArea (s.area.getX() + 34.0f, s.area.getY() + 4.0f, s.area.getWidth() - 40.0f, 20.0f);
        look::spacedText (g, s.caption, captionArea, look::sans (11.5f), look::text, 0.15f, juce::Justification::centredLeft);
        // The rule starts 8 px past the caption's measured width, measured with the same face and
        // spacing that spacedText tries first. For example, a plate at x 306 puts the caption at
        // 340; a caption 90 px wide starts the rule at 438.
        const float ruleX = captionArea.getX() + look::sans (11.5f).withExtraKerningFactor (0.15f).getStringWidthFloat (s.caption) + 8.0f;
        // The rule is drawn only when its start lies more than 12 px inside the plate's right
        // edge; it ends 8 px inside that edge, so any rule drawn is longer than 4 px.
        if (ruleX < s.area.getRight() - 12.0f)
        {
            g.setColour (look::amber.withAlpha (0.35f));
            g.fillRect (ruleX, captionArea.getCentreY(), s.area.getRight() - 8.0f - ruleX, 1.0f);
        }
    }

    // Each knob's caption sits in a box 1 px below the knob and 10 px wider on each side. Knobs
    // whose name contains "Sync" are skipped because the table places them on the same spot, with
    // the same caption, as the free-rate knob.
    for (const auto& c : panelControls())
        if (c.style == ControlStyle::knob && c.name.find ("Sync") == std::string::npos)
            look::spacedText (g, c.caption, { (float) c.x - 10.0f, (float) c.y + (float) c.height + 1.0f, (float) c.width + 20.0f, 12.0f },
                              look::sans (9.5f), look::caption, 0.12f);

    for (const auto& l : labels)
        look::spacedText (g, l.text, { l.x, l.y, l.w, 11.0f }, look::sans (8.5f), look::caption, 0.12f);

    // The key bed: a recess for the wheels and the keyboard.
    const juce::Rectangle<float> bed (20.0f, 455.0f, w - 40.0f, h - 455.0f);
    // The recess is filled 8 px taller than the space left below y 455, so its lower rounded
    // corners fall off the canvas and only the top corners show.
    g.setColour (juce::Colour (0xff1e1e1e));
    g.fillRoundedRectangle (bed.withHeight (bed.getHeight() + 8.0f), 6.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRoundedRectangle (bed.withHeight (bed.getHeight() + 8.0f).reduced (0.5f), 6.0f, 1.0f);

    // Screws sit 10 px in from the sides; the lower pair at y 445 sits just above the key bed,
    // which starts at 455.
    for (auto [x, y] : { std::pair { 10.0f, 10.0f }, { w - 10.0f, 10.0f }, { 10.0f, 445.0f }, { w - 10.0f, 445.0f } })
        drawScrew (g, x, y);
}

// Draw callback for the display picture: the bezel fills the whole picture and the screen is inset
// 5 px inside it.
void drawDisplay (juce::Graphics& g, float w, float h)
{
    const juce::Rectangle<float> bezel (0.0f, 0.0f, w, h);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a1a1a), 0.0f, 0.0f, juce::Colour (0xff262626), 0.0f, h, false));
    g.fillRoundedRectangle (bezel, 6.0f);

    const auto screen = bezel.reduced (5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff141b24), 0.0f, screen.getY(), juce::Colour (0xff0c1016),
                                             0.0f, screen.getBottom(), false));
    g.fillRoundedRectangle (screen, 3.0f);

    // A faint dot-matrix grid, and the glass's reflection across the top.
    g.setColour (look::lcdText.withAlpha (0.025f));
    for (float x = screen.getX() + 3.0f; x < screen.getRight(); x += 3.0f)
        g.fillRect (x, screen.getY(), 0.5f, screen.getHeight());
    // The reflection fades from 5 % white at the screen's top to fully transparent at 40 % of its
    // height.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, screen.getY(),
                                             juce::Colours::transparentWhite, 0.0f, screen.getY() + screen.getHeight() * 0.4f, false));
    g.fillRoundedRectangle (screen, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (screen, 3.0f, 1.0f);
}

// A 1 px vertical line centred in the picture; for the 5 px width it covers x 2 to 3. The line is
// transparent at both ends and reaches 35 % opacity from 20 % to 80 % of the height.
void drawSeparator (juce::Graphics& g, float w, float h)
{
    juce::ColourGradient line (look::lcdText.withAlpha (0.0f), 0.0f, 0.0f, look::lcdText.withAlpha (0.0f), 0.0f, h, false);
    line.addColour (0.2, look::lcdText.withAlpha (0.35f));
    line.addColour (0.8, look::lcdText.withAlpha (0.35f));
    g.setGradientFill (line);
    g.fillRect (w * 0.5f - 0.5f, 0.0f, 1.0f, h);
}
} // namespace

// The background uses the design canvas size. The display picture takes its paths and size from
// the table's "lcdDisplay" entry, so the picture and its layout entry cannot disagree.
void paintPanel (PictureWriter& writer)
{
    writer.writePair ("Images/Background/background.png", "Images/Background/background_2x.png", canvasWidth,
                      canvasHeight, drawBackground);

    for (const auto& c : panelControls())
        if (c.name == "lcdDisplay")
            writer.writePair (c.image, c.image2x, c.width, c.height, drawDisplay);

    // Separator heights of the display pages; each drawn at twice its size so
    // it stays sharp when the display is shown enlarged (the page scales it to fit).
    constexpr int separatorHeights[] = { 24, 51, 80, 106, 134, 164 };
    // The files are numbered from 1. At scale 2 the first separator becomes a 10 x 48 pixel
    // picture of the 5 x 24 drawing.
    for (int i = 0; i < (int) std::size (separatorHeights); ++i)
        writer.writeSingle ("Images/lcdDisplay/" + juce::String (i + 1) + ".png", 5, separatorHeights[i], drawSeparator, 2);
}

} // namespace velmora::skin
