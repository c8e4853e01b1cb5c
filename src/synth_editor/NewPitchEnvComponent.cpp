/*
 * Turns the four stored values into two handle points, moves one handle per drag step, writes that
 * handle's values back and tells the listeners. updateHandlePositions sets the limits that
 * painting and dragging rely on, so a resize or a page write must go through it first. The start
 * handle moves only vertically, and the time handle only horizontally.
 */
#include "synth_editor/NewPitchEnvComponent.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

using namespace EditorHandles;

NewPitchEnvComponent::NewPitchEnvComponent() : labelFont (rui_components::KRFonts::getFreePixelRegular().withHeight (14.0f))
{
}

void NewPitchEnvComponent::updateHandlePositions()
{
    const auto w = getWidth(), h = getHeight();
    // Leaves a 5-pixel margin on each side, and an empty area at 10 pixels or less. A 200 by 100
    // editor gives limits 20 and 175, bottomY 95 and middleY 47.5.
    innerWidth = static_cast<float> (w >= 11 ? w - 10 : 0);
    const auto innerHeight = static_cast<float> (h >= 11 ? h - 10 : 0);
    const auto m = juce::jmin (innerWidth, 15.0f);

    leftLimit = m + 5.0f;
    rightLimit = innerWidth - m;
    bottomY = innerHeight + 5.0f;
    middleY = bottomY / 2.0f;

    // Clamped to the area: with bottomY 95, an initialLevel of 0.5 gives y 0, which is drawn at
    // topLimit 5, and -0.5 gives 95.
    levelPoint = { juce::jmax (leftLimit, levelPosition * rightLimit),
                   clampTo (middleY - initialLevel * bottomY, topLimit, bottomY) };
    timePoint = { timeHandleX (envelopeTime), juce::jmax (topLimit, middleY - timeLevel * bottomY) };
    repaint();
}

float NewPitchEnvComponent::timeHandleX (float time) const
{
    // Never negative, so a tiny editor puts the handle on the left limit; with limits 20 and 175,
    // time 0.5 stands at 97.5.
    const auto span = juce::jmax (0.0f, rightLimit - leftLimit);
    return leftLimit + juce::jlimit (0.0f, 1.0f, time) * span;
}

float NewPitchEnvComponent::timeAt (float x) const
{
    if (x <= leftLimit || rightLimit <= leftLimit)
        return 0.0f;

    return x >= rightLimit ? 1.0f : (x - leftLimit) / (rightLimit - leftLimit);
}

void NewPitchEnvComponent::mouseMove (const juce::MouseEvent& e)
{
    const bool overHandle = isUnderCursor (levelPoint, e.position) || isUnderCursor (timePoint, e.position);
    setMouseCursor (overHandle ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void NewPitchEnvComponent::mouseDown (const juce::MouseEvent& e)
{
    mouseHeld = true;
    dragSteps.reset();

    if (isWithinReach (levelPoint, e.position))
        selectedHandle = startHandle;
    // Checked second, so the time handle wins where both are in reach; a press near neither keeps
    // the earlier selection.
    if (isWithinReach (timePoint, e.position))
        selectedHandle = timeHandle;
}

void NewPitchEnvComponent::mouseDrag (const juce::MouseEvent& e)
{
    mouseHeld = true;
    const auto step = dragSteps.next (e);
    // A step that leaves the handle where it was, such as a drag past a limit, gets no repaint and
    // no report.
    if (! dragSelectedHandle (step.x, step.y))
        return;

    repaint();
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.onPitchEnvelopDataChange (this); });
}

bool NewPitchEnvComponent::dragSelectedHandle (float dx, float dy)
{
    if (selectedHandle == timeHandle)
    {
        const auto x = clampTo (timePoint.x + dx, leftLimit, rightLimit);
        if (x == timePoint.x)
            return false;

        timePoint.x = x;
        envelopeTime = timeAt (x);
        timeLevel = timePoint.y <= topLimit ? 1.0f : (middleY - timePoint.y) / bottomY;
    }
    else
    {
        const auto y = clampTo (levelPoint.y + dy, topLimit, bottomY);
        if (y == levelPoint.y)
            return false;

        levelPoint.y = y;
        // Inverts levelPosition x rightLimit from updateHandlePositions.
        levelPosition = levelPoint.x <= leftLimit || rightLimit <= 0.0f ? 0.0f : levelPoint.x / rightLimit;
        // The top is set to 0.5 outright, because the formula would give (47.5 - 5) / 95 there,
        // about 0.45.
        initialLevel = y <= topLimit ? 0.5f : (middleY - y) / bottomY;
    }

    return true;
}

void NewPitchEnvComponent::mouseUp (const juce::MouseEvent&)
{
    mouseHeld = false;
    dragSteps.reset();
    repaint();
}

void NewPitchEnvComponent::paint (juce::Graphics& g)
{
    const auto labelY = static_cast<int> (middleY - 6.0f);

    g.setColour (palette::lcdText);
    g.setFont (labelFont);
    g.drawText ("0", 0, labelY, 15, 15, juce::Justification::centredLeft);
    g.drawText ("0", static_cast<int> (innerWidth) - 10, labelY, 15, 15, juce::Justification::centredLeft);
    g.drawLine (leftLimit, middleY, rightLimit, middleY, 2.0f);

    g.setColour (palette::white);
    // The stretch after the time handle and the segment between the handles are drawn in white
    // over the grey zero line.
    g.drawLine (timePoint.x, middleY, rightLimit, middleY, 2.0f);
    g.drawLine ({ levelPoint, timePoint }, 2.0f);

    EditorHandles::draw (g, levelPoint, selectedHandle == startHandle);
    EditorHandles::draw (g, timePoint, selectedHandle == timeHandle);
}
