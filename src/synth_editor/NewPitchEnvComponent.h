#pragma once

#include "synth_editor/EditorHandles.h"

/** The oscillator page's pitch-envelope editor: a start handle whose height is
    the initial pitch offset (`initialLevel`, 0.5 at the top to -0.5 at the
    bottom) and a time handle on the middle line whose position is the
    envelope time (`envelopeTime`, 0..1). It draws a line from the start
    handle to the time handle, then along the zero line.

    The page writes `initialLevel` and `envelopeTime` and calls
    `updateHandlePositions`; a drag reports to the listeners after every step
    that moves a handle. The time runs linearly over the middle line, 0 at the
    left limit and 1 at the right one, by one rule for drawing and dragging:
    a refresh after a drag puts the handle back under the pointer, and a drag
    to the right never shortens the time. A handle that does not move keeps
    its value, so touching a handle changes nothing.
    `mouseHeld` is set from a press until the release; the page leaves the
    handles alone meanwhile. Message thread only. */
class NewPitchEnvComponent : public juce::Component
{
public:
    enum Handle
    {
        startHandle = 1,
        timeHandle = 2
    };

    struct Listener
    {
        virtual ~Listener() = default;
        virtual void onPitchEnvelopDataChange (NewPitchEnvComponent* editor) = 0;
    };

    NewPitchEnvComponent();

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }
    bool hasListener (Listener* listener) const { return listeners.contains (listener); }

    /** Places the handles from `levelPosition`, `initialLevel`,
        `envelopeTime` and `timeLevel` at the current size, and repaints. */
    void updateHandlePositions();

    void resized() override { updateHandlePositions(); }
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int selectedHandle = startHandle;
    juce::Point<float> levelPoint, timePoint;

    float levelPosition = 0.0f;
    float initialLevel = 1.0f;
    float envelopeTime = 0.5f;
    float timeLevel = 0.0f;
    bool mouseHeld = false;

private:
    /** Moves the selected handle; false when it could not move. */
    bool dragSelectedHandle (float dx, float dy);

    /** Where the time handle stands for `time` (0..1), and the time of a
        handle at `x`: one mapping, each the other's inverse. */
    float timeHandleX (float time) const;
    float timeAt (float x) const;

    static constexpr float topLimit = 5.0f;
    float innerWidth = 0.0f, leftLimit = topLimit, rightLimit = 0.0f, middleY = 0.0f, bottomY = topLimit;
    EditorHandles::DragSteps dragSteps;
    juce::Font labelFont;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewPitchEnvComponent)
};
