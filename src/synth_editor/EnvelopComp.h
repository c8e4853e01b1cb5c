#pragma once

#include "synth_editor/EditorHandles.h"

/** The envelope drawing of the amplifier and filter pages, shaped by dragging
    its handles.

    Five segments: attack, decay, sustain time, a sustain plateau that is
    always one time unit long, and release. The time unit u is a fifth of the
    inner width, so each time (`EnvelopData`'s `...Time` fields, 0..1) is a
    share of one unit. Handles: attack (moves horizontally), decay
    (horizontally), sustain (both ways; its height is the sustain level, and
    the decay end and plateau follow it), release (horizontally, within one
    unit after the plateau). Moving a handle horizontally moves every point
    after it by the same, clamped, distance.

    The owning page writes `envelopData` and `curved` and calls
    `updateHandlePositions`; a drag reports to the listeners after every step
    that moves a handle, so touching a handle changes nothing.
    Message thread only. */
class EnvelopComp : public juce::Component
{
public:
    enum class EnvelopCurveType
    {
        adsr
    };

    struct EnvelopData
    {
        float startLevel = 0.0f;
        float attackTime = 0.0f;
        float attackLevel = 1.0f;
        float decayTime = 0.5f;
        float decayLevel = 1.0f;
        float sustainTime = 1.0f;
        float sustainLevel = 0.5f;
        float releaseTime = 1.0f;
        float releaseLevel = 0.0f;
    };

    /** The handles, by the numbers `selectedHandle` takes. */
    enum Handle
    {
        attackHandle = 2,
        decayHandle = 3,
        sustainHandle = 4,
        releaseHandle = 6
    };

    struct Listener
    {
        virtual ~Listener() = default;
        /** After every drag step, with the changed editor. */
        virtual void onEnvelopDataChange (EnvelopComp* editor) = 0;
    };

    explicit EnvelopComp (EnvelopCurveType type = EnvelopCurveType::adsr);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Recomputes the points from `envelopData` at the current size and repaints. */
    void updateHandlePositions();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The outline `paint` strokes. */
    juce::Path createOutline() const;

    EnvelopData envelopData;
    bool curved = true;
    int selectedHandle = attackHandle;

    /** The points in component pixels: start, attack, decay, sustain, plateau
        end, release, end. */
    juce::Point<float> startPoint, attackPoint, decayPoint, sustainPoint, sustainEndPoint, releasePoint, endPoint;

private:
    /** The handle point for a `selectedHandle` number, or null. */
    juce::Point<float>* handlePoint (int handle);
    /** Moves the selected handle and updates `envelopData`; false when
        nothing could move (then `envelopData` is untouched too). */
    bool dragSelectedHandle (float dx, float dy);
    float share (float length) const { return timeUnit > 0.0f ? length / timeUnit : 0.0f; }

    static constexpr float margin = 5.0f;
    float timeUnit = 0.0f, bottom = margin;
    EditorHandles::DragSteps dragSteps;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopComp)
};
