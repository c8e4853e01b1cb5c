/*
 * Renders filmstrips for knobs and wheels. paintKnobsAndWheels calls writeStrip once for each
 * distinct image folder, and writeStrip renders maxValue frames at scale 1 and 2, mapping frame i
 * to proportion i / (frames - 1). A knob's body is rendered once per scale, and each frame copies
 * it and adds drawKnobValue under a scale transform. Wheel frames are drawn whole by
 * drawWheelFrame. The knob drawers share startAngle and endAngle, which use JUCE's convention of
 * radians measured clockwise from 12 o'clock.
 */
#include "KnobPainter.h"

#include "SkinLook.h"
#include "SkinTable.h"

#include <set>

namespace velmora::skin
{
namespace
{
// The pointer sweeps 270 degrees, leaving the gap at the bottom.
constexpr float startAngle = -0.75f * juce::MathConstants<float>::pi;
constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi;

// The mapping is linear: 0 gives -0.75π (left stop), 0.5 gives 0 (straight up) and 1 gives 0.75π.
float angleFor (float proportion) { return startAngle + proportion * (endAngle - startAngle); }

juce::Path ring (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    // Only an open arc is built, so callers stroke it rather than fill it.
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

void drawWheelFrame (juce::Graphics& g, float w, float h, float proportion, bool springsToCentre)
{
    const juce::Rectangle<float> slot (0.0f, 0.0f, w, h);
    g.setColour (look::recess);
    g.fillRoundedRectangle (slot, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (slot.reduced (0.5f), 4.0f, 1.0f);

    // The wheel is a cylinder seen from the front: light in the middle, dark
    // where it turns away. Its ribs roll with the value.
    const auto wheel = slot.reduced (3.0f, 4.0f);
    juce::ColourGradient shade (juce::Colour (0xff1e1e1e), 0.0f, wheel.getY(), juce::Colour (0xff1e1e1e), 0.0f, wheel.getBottom(), false);
    shade.addColour (0.5, juce::Colour (0xff595959));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (wheel, 2.5f);

    const float spacing = 4.0f;
    // The rib pattern shifts within one 4-unit spacing as the value changes. With a wheel 100
    // high, proportion 1 gives offset 0 and proportion 0 gives 150 mod 4 = 2.
    const float roll = std::fmod ((1.0f - proportion) * wheel.getHeight() * 1.5f, spacing);
    for (float y = wheel.getY() + roll; y < wheel.getBottom(); y += spacing)
    {
        // nearCentre is 1 at the wheel's centre line and 0 at its ends, so rib alpha runs from
        // 0.15 at the ends to 0.5 in the middle.
        const float nearCentre = 1.0f - std::abs ((y - wheel.getCentreY()) / (wheel.getHeight() * 0.5f));
        g.setColour (juce::Colours::black.withAlpha (0.15f + 0.35f * nearCentre));
        g.fillRect (wheel.getX() + 1.0f, y, wheel.getWidth() - 2.0f, 0.8f);
    }

    // The marker: amber bar at the wheel's value (top = maximum).
    const float travel = wheel.getHeight() - 6.0f;
    // The marker stays 3 units inside each end. With wheel y 4 and height 100, proportion 1 puts
    // it at 7 and proportion 0 at 101.
    const float markerY = wheel.getY() + 3.0f + (1.0f - proportion) * travel;
    look::glow (g, { wheel.getX(), markerY - 1.0f, wheel.getWidth(), 2.0f }, look::amber, 2.0f);
    g.setColour (look::amberLight);
    g.fillRoundedRectangle (wheel.getX() + 1.0f, markerY - 1.25f, wheel.getWidth() - 2.0f, 2.5f, 1.0f);

    if (springsToCentre)
    {
        g.setColour (look::caption.withAlpha (0.6f));
        // Short 2 × 1 ticks at both slot edges mark the rest position; only bipolar wheels get
        // them.
        g.fillRect (slot.getRight() - 2.0f, wheel.getCentreY() - 0.5f, 2.0f, 1.0f);
        g.fillRect (slot.getX(), wheel.getCentreY() - 0.5f, 2.0f, 1.0f);
    }
}

void writeStrip (PictureWriter& writer, const Control& c)
{
    const bool isKnob = c.style == ControlStyle::knob;
    const int frames = c.maxValue;

    for (int scale : { 1, 2 })
    {
        const auto folder = juce::String (c.image) + (scale == 1 ? "100/" : "200/");
        // The body is rendered once per scale. Wheels get an empty image here that is never used.
        const auto body = isKnob ? PictureWriter::render (c.width, c.height, scale,
                                                          [] (auto& g, float w, float) { drawKnobBody (g, w); })
                                 : juce::Image();
        for (int i = 0; i < frames; ++i)
        {
            // The first frame is exactly 0 and the last exactly 1; with 64 frames, i 63 gives 1.0,
            // written as "64.png".
            const float proportion = (float) i / (float) (frames - 1);
            juce::Image frame;
            if (isKnob)
            {
                // juce::Image copies share pixel data, so without createCopy every pointer would
                // pile up on the one body.
                frame = body.createCopy();
                juce::Graphics g (frame);
                // The transform lets drawKnobValue work in 1x units like the body. Only c.width is
                // passed, so knobs are drawn as c.width-sized squares.
                g.addTransform (juce::AffineTransform::scale ((float) scale));
                drawKnobValue (g, (float) c.width, proportion, c.arc == KnobArc::bipolar);
            }
            else
            {
                frame = PictureWriter::render (c.width, c.height, scale, [&] (auto& g, float w, float h) {
                    drawWheelFrame (g, w, h, proportion, c.arc == KnobArc::bipolar);
                });
            }
            // Adding 1 makes the file names count from 1.
            writer.write (folder + juce::String (i + 1) + ".png", frame);
        }
    }
}
} // namespace

void drawKnobBody (juce::Graphics& g, float size)
{
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);

    // Value ring track.
    g.setColour (look::recess);
    // The track covers the full 270-degree sweep at radius 0.44 × size. The value arc uses the
    // same radius with a narrower stroke, so the track shows around it.
    g.strokePath (ring (centre, size * 0.44f, startAngle, endAngle),
                  juce::PathStrokeType (size * 0.075f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Skirt, then a turned cap with light from the top left.
    const float skirt = size * 0.35f;
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The shadow disc is shifted down by 0.02 × size under the skirt, so a crescent shows below
    // it; at size 40 the skirt radius is 14 and the shift 0.8.
    g.fillEllipse (juce::Rectangle<float> (skirt * 2.0f, skirt * 2.0f).withCentre (centre.translated (0.0f, size * 0.02f)));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5c5c5c), centre.x - skirt, centre.y - skirt,
                                             juce::Colour (0xff242424), centre.x + skirt, centre.y + skirt, false));
    g.fillEllipse (juce::Rectangle<float> (skirt * 2.0f, skirt * 2.0f).withCentre (centre));

    const float cap = size * 0.27f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4c4c4c), centre.x, centre.y - cap,
                                             juce::Colour (0xff323232), centre.x, centre.y + cap, false));
    g.fillEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (centre));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (centre).reduced (0.4f), size * 0.015f);
}

void drawKnobValue (juce::Graphics& g, float size, float proportion, bool bipolar)
{
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);
    const float angle = angleFor (proportion);
    // Bipolar arcs grow from the top, unipolar ones from the left stop. Bipolar proportion 0.25
    // gives an arc from -0.375π to 0.
    const float from = bipolar ? 0.0f : startAngle;

    // No arc is drawn when it would be shorter than 0.01 rad, as at unipolar 0 or bipolar 0.5.
    if (std::abs (angle - from) > 0.01f)
    {
        g.setColour (look::amber);
        // Bipolar values left of centre have angle below from, so jmin and jmax put the endpoints
        // in order.
        g.strokePath (ring (centre, size * 0.44f, juce::jmin (from, angle), juce::jmax (from, angle)),
                      juce::PathStrokeType (size * 0.05f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The pointer runs from radius 0.10 to 0.31 of size, with a round dot at its tip.
    const auto tip = centre.getPointOnCircumference (size * 0.31f, angle);
    const auto root = centre.getPointOnCircumference (size * 0.10f, angle);
    g.setColour (juce::Colour (0xffeeeeee));
    g.drawLine ({ root, tip }, size * 0.05f);
    g.fillEllipse (juce::Rectangle<float> (size * 0.05f, size * 0.05f).withCentre (tip));
}

void paintKnobsAndWheels (PictureWriter& writer)
{
    std::set<std::string> done;
    // Keyed by image folder, so controls that share a folder write it only once. The first such
    // control's maxValue, size and arc decide the strip.
    for (const auto& c : panelControls())
        if ((c.style == ControlStyle::knob || c.style == ControlStyle::wheel) && done.insert (c.image).second)
            writeStrip (writer, c);
}

} // namespace velmora::skin
