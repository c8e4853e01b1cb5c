/*
 * Frames a linked control with a filled outline. setFloatBounds swaps the requested bounds for
 * ones derived from targetControl's bounds and chooses between an ellipse and a rectangle. resized
 * places the component and stretches ownedFader over it. paint draws the fill, then an outline
 * whose thickness follows mappingState. The glow effect is configured here, and the destructor
 * detaches any component effect before releasing it.
 */
#include "rui_components/ResizableImageOverlayComp.h"

#include "rui_components/Palette.h"

ResizableImageOverlayComp::ResizableImageOverlayComp (const juce::String& name, GuiXmlParser& layoutParser, GuiFactory* owningFactory)
    : ResizableImageComponent (name, layoutParser, owningFactory),
      glowEffect (std::make_unique<juce::GlowEffect>())
{
    glowEffect->setGlowProperties (1.5f, palette::mappingMark);
    setInterceptsMouseClicks (false, false);
}

ResizableImageOverlayComp::~ResizableImageOverlayComp()
{
    // Detached first, so the component holds no pointer to the effect once glowEffect is released.
    setComponentEffect (nullptr);
    glowEffect.reset();
}

void ResizableImageOverlayComp::setFloatBounds (float x, float y, float w, float h)
{
    if (targetControl != nullptr)
    {
        const auto target = targetControl->getBounds().toFloat();

        if (targetControl->style == GuiXmlParser::imageSlider)
        {
            drawAsRectangle = false;
            // A 40 x 30 knob gives side 40 and margin 4: a 48 x 48 square starting 4 left of and 4
            // above the knob's corner.
            const auto side = juce::jmax (target.getWidth(), target.getHeight());
            const auto margin = 0.1f * side;
            x = target.getX() - margin;
            y = target.getY() - margin;
            w = h = side + 2.0f * margin;
        }
        else
        {
            drawAsRectangle = true;
            // A 200 x 50 control gets margins of 0.2 and 0.05, giving a 200.4 x 50.1 rectangle.
            const auto mx = 0.001f * target.getWidth();
            const auto my = 0.001f * target.getHeight();
            x = target.getX() - mx;
            y = target.getY() - my;
            w = target.getWidth() + 2.0f * mx;
            h = target.getHeight() + 2.0f * my;
        }
    }

    // Without a target, the caller's bounds pass through unchanged.
    ResizableImageComponent::setFloatBounds (x, y, w, h);
}

void ResizableImageOverlayComp::resized()
{
    computePlacement();
    ownedFader.setBounds (getLocalBounds());
}

void ResizableImageOverlayComp::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // The outline is 1 pixel while mappingState is below 2, and 2 pixels from 2 up.
    const auto t = mappingState >= 2 ? 2.0f : 1.0f;

    g.setColour (palette::mappingMarkFill);

    if (drawAsRectangle)
    {
        g.fillRect (area);
        g.setColour (palette::mappingMark);
        g.drawRect (area, t);
    }
    else
    {
        g.fillEllipse (area);
        g.setColour (palette::mappingMark);
        // The ellipse is inset by the stroke width on every side so the outline stays inside the
        // area, and its size is floored at zero for areas narrower than two strokes.
        g.drawEllipse ({ t, t, juce::jmax (area.getWidth() - 2.0f * t, 0.0f), juce::jmax (area.getHeight() - 2.0f * t, 0.0f) }, t);
    }
}
