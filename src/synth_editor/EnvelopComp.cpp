/*
 * Turns `EnvelopData` into pixel points and back again. `updateHandlePositions` lays out every
 * point from the data at the current size. A drag passes its whole-pixel steps to
 * `dragSelectedHandle`, which clamps the points, writes back only the selected handle's fields and
 * reports whether anything moved. `paint` strokes `createOutline` and then draws the handle
 * squares over it. The points follow the data only when the owning page calls
 * `updateHandlePositions` after writing `envelopData`.
 */
#include "synth_editor/EnvelopComp.h"

#include "rui_components/Palette.h"

using namespace EditorHandles;

EnvelopComp::EnvelopComp (EnvelopCurveType)
{
}

void EnvelopComp::resized()
{
    updateHandlePositions();
}

void EnvelopComp::updateHandlePositions()
{
    const auto w = getWidth(), h = getHeight();
    // Ten pixels are left off each axis, and a side of 10 or less gives zero instead of a negative
    // size. Example: 505 x 205 gives an inner width of 495, a time unit of 99 and a bottom of 200.
    const auto innerWidth = static_cast<float> (w >= 11 ? w - 10 : 0);
    bottom = static_cast<float> (h >= 11 ? h - 10 : 0) + margin;
    timeUnit = innerWidth / 5.0f;

    const auto& d = envelopData;
    const auto u = timeUnit, b = bottom;
    // A sustain level of 1 would put y at 0; jmax keeps it at least margin pixels down so the
    // handle stays drawn inside the component.
    const auto sustainY = juce::jmax (margin, b - d.sustainLevel * b);

    startPoint = { margin, b };
    endPoint = { innerWidth, b };
    attackPoint = { juce::jmax (margin, d.attackTime * u), juce::jmax (margin, b - d.attackLevel * b) };
    decayPoint = { attackPoint.x + d.decayTime * u, sustainY };
    sustainPoint = { decayPoint.x + d.sustainTime * u, sustainY };
    // The plateau is always one unit long whatever the data says, so the release segment starts
    // exactly one unit after the sustain handle.
    sustainEndPoint = { sustainPoint.x + u, sustainY };
    releasePoint = { sustainEndPoint.x + u * d.releaseTime, b - d.releaseLevel * b };

    repaint();
}

// Only the four draggable handle numbers map to a point; any other number gives null.
juce::Point<float>* EnvelopComp::handlePoint (int handle)
{
    switch (handle)
    {
        case attackHandle: return &attackPoint;
        case decayHandle: return &decayPoint;
        case sustainHandle: return &sustainPoint;
        case releaseHandle: return &releasePoint;
        default: return nullptr;
    }
}

void EnvelopComp::mouseMove (const juce::MouseEvent& e)
{
    const auto mouse = e.position;
    const bool overHandle = isUnderCursor (attackPoint, mouse) || isUnderCursor (decayPoint, mouse)
                         || isUnderCursor (sustainPoint, mouse) || isUnderCursor (releasePoint, mouse);

    setMouseCursor (overHandle ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void EnvelopComp::mouseDown (const juce::MouseEvent& e)
{
    // A press starts a new drag, so steps are measured from this press and not from where the
    // previous drag ended.
    dragSteps.reset();

    // Handles are tried in order and the last one in reach wins, so where handles overlap the
    // later one is taken. A press on no handle keeps the previous selection.
    for (auto handle : { attackHandle, decayHandle, sustainHandle, releaseHandle })
        if (isWithinReach (*handlePoint (handle), e.position))
            selectedHandle = handle;
}

void EnvelopComp::mouseDrag (const juce::MouseEvent& e)
{
    const auto step = dragSteps.next (e);
    // A step that moves nothing, because it hit a clamp or no handle is selected, neither repaints
    // nor notifies the listeners.
    if (! dragSelectedHandle (step.x, step.y))
        return;

    repaint();
    // A listener may delete this component; the checker then stops the remaining callbacks.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.onEnvelopDataChange (this); });
}

bool EnvelopComp::dragSelectedHandle (float dx, float dy)
{
    // A snapshot of the four handles, used to tell whether the drag changed anything and, for
    // sustain, which axis moved.
    const auto before = std::tuple (attackPoint, decayPoint, sustainPoint, releasePoint);
    const auto u = timeUnit, b = bottom;

    // Moves the handle's x within [lower, upper] and every later point by the
    // distance it actually moved.
    auto moveHorizontally = [] (juce::Point<float>& handle, float lower, float upper, float change,
                                std::initializer_list<juce::Point<float>*> followers) {
        // Example: with u = 99 and attack at x = 90, a dx of 20 clamps to 99, so the handle moves
        // by 9 and every follower moves by 9 too.
        const auto moved = clampTo (handle.x + change, lower, upper) - handle.x;
        handle.x += moved;
        for (auto* point : followers)
            point->x += moved;
    };

    switch (selectedHandle)
    {
        case attackHandle:
            moveHorizontally (attackPoint, margin, u, dx, { &decayPoint, &sustainPoint, &sustainEndPoint, &releasePoint });
            break;

        case decayHandle:
            // Each later handle is bounded to one unit after the previous point, which keeps each
            // stored time within 0..1 of a unit.
            moveHorizontally (decayPoint, attackPoint.x, attackPoint.x + u, dx, { &sustainPoint, &sustainEndPoint, &releasePoint });
            break;

        case sustainHandle:
        {
            moveHorizontally (sustainPoint, decayPoint.x, decayPoint.x + u, dx, { &sustainEndPoint, &releasePoint });
            // Vertical moves are clamped to margin..bottom and carried to the decay end and the
            // plateau, which share the sustain height.
            const auto movedY = clampTo (sustainPoint.y + dy, margin, b) - sustainPoint.y;
            sustainPoint.y += movedY;
            decayPoint.y += movedY;
            sustainEndPoint.y += movedY;
            break;
        }

        case releaseHandle:
            moveHorizontally (releasePoint, sustainEndPoint.x, sustainEndPoint.x + u, dx, {});
            break;

        default:
            break;
    }

    // Whole points are compared so a move on either axis counts; `sustainEndPoint` is left out
    // because it only ever follows.
    if (std::tuple (attackPoint, decayPoint, sustainPoint, releasePoint) == before)
        return false;

    auto& d = envelopData;

    switch (selectedHandle)
    {
        case attackHandle:
            // At the margin the attack time is exactly 0 rather than margin / u, so a drag fully
            // left gives an instant attack.
            d.attackTime = attackPoint.x <= margin ? 0.0f : share (attackPoint.x);
            d.attackLevel = 1.0f;
            break;

        case decayHandle:
            d.decayTime = share (decayPoint.x - attackPoint.x);
            d.decayLevel = (b - decayPoint.y) / b;
            break;

        case sustainHandle:
            // Only the axis that moved: the other value stays exactly as stored.
            if (sustainPoint.x != std::get<2> (before).x)
                d.sustainTime = share (sustainPoint.x - decayPoint.x);
            if (sustainPoint.y != std::get<2> (before).y)
                d.sustainLevel = sustainPoint.y == margin ? 1.0f : (b - sustainPoint.y) / b;
            break;

        case releaseHandle:
            // `releaseTime` is also held to 0..1 here, on top of the one-unit bound on the drag.
            d.releaseTime = juce::jlimit (0.0f, 1.0f, share (releasePoint.x - sustainEndPoint.x));
            break;

        default:
            break;
    }

    return true;
}

void EnvelopComp::mouseUp (const juce::MouseEvent&)
{
    dragSteps.reset();
    repaint();
}

juce::Path EnvelopComp::createOutline() const
{
    const auto a = attackPoint, d = decayPoint, e = sustainEndPoint, r = releasePoint;
    juce::Path outline;
    outline.startNewSubPath (startPoint.x - 2.0f, startPoint.y);

    if (curved)
    {
        // The control points are fractions of the handle coordinates. The jmax calls keep each
        // control point at or right of, and at or below, its segment's start point.
        outline.quadraticTo (0.4f * a.x, 0.2f * a.y, a.x, a.y);
        outline.quadraticTo (juce::jmax (a.x, 0.6f * d.x), juce::jmax (a.y, 0.8f * d.y), d.x, d.y);
        outline.lineTo (sustainPoint);
        outline.lineTo (e);
        outline.quadraticTo (juce::jmax (e.x, 0.8f * r.x), juce::jmax (e.y, r.y - 0.2f * d.y), r.x, r.y);
    }
    else
    {
        for (auto point : { a, d, sustainPoint, e, r })
            outline.lineTo (point);
    }

    outline.lineTo (endPoint);
    return outline;
}

void EnvelopComp::paint (juce::Graphics& g)
{
    g.setColour (palette::white);
    g.strokePath (createOutline(), juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const std::pair<int, juce::Point<float>> handles[] = {
        { attackHandle, attackPoint }, { decayHandle, decayPoint }, { sustainHandle, sustainPoint }, { releaseHandle, releasePoint }
    };

    for (const auto& [handle, point] : handles)
        EditorHandles::draw (g, point, handle == selectedHandle);

    // The start point and the plateau end cannot be dragged, so they get a small 4-pixel dot
    // placed just left of the point.
    for (auto point : { startPoint, sustainEndPoint })
        g.fillEllipse (point.x - 4.0f, point.y - 2.0f, 4.0f, 4.0f);
}
