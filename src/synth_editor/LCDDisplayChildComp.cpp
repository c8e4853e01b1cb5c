/*
 * The base display widget keeps its parameter name and places itself from designBounds scaled per
 * axis. The overlay and name setters do nothing at this level.
 */
#include "synth_editor/LCDDisplayChildComp.h"

LCDDisplayChildComp::LCDDisplayChildComp (const juce::String& name) : juce::Component (name), paramName (name)
{
}

void LCDDisplayChildComp::setFloatBounds (float, float, float scaleX, float scaleY)
{
    const auto scaled = [] (int value, float scale) { return static_cast<int> (static_cast<float> (value) * scale); };

    // Example: a design x of 100 at scale 1.5 gives 150. Each product is truncated toward zero,
    // and the first two float arguments are not used.
    setBounds (scaled (designBounds.getX(), scaleX), scaled (designBounds.getY(), scaleY),
               scaled (designBounds.getWidth(), scaleX), scaled (designBounds.getHeight(), scaleY));
}

void LCDDisplayChildComp::showOverlayComp (bool) {}

void LCDDisplayChildComp::setParamName (juce::String) {}
