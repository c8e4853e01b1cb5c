#pragma once

#include "plugincore/editor/KRTooltipWindowLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

struct ToolTipSharedData;

namespace KRPluginCore
{
/** The main panel's tooltips. Entering a skinned control puts its
    parameter's description into the status bar's helper line, and its value
    in readable units becomes the control's tooltip, shown in a small dark
    box after the hover delay. While the control is pressed, dragged or
    scrolled the box shows at once and follows the value, staying where the
    gesture began; leaving the control clears the line and hides the box.
    While the mouse is on the control, the text follows every other change
    of the value too (a double click back to the default, a preset, a macro,
    a mapped controller), within `followIntervalMs`.

    A hidden child of the main panel that listens to the mouse events of every
    component (the framework registers a tooltip window as a global mouse
    listener); its handlers replace the framework's, so a press or a wheel
    turn does not dismiss a visible tip. The box is not opaque, so its rounded
    corners show the panel behind, and it never takes the mouse itself.
    Message thread only. */
class KRTooltipWindow : public juce::TooltipWindow
{
public:
    /** A tooltip window inside `parent`, showing tips `delayMs` after the
        mouse settles, reading `sharedData` (which must outlive it). */
    KRTooltipWindow (juce::Component* parent, int delayMs, ToolTipSharedData& sharedData);
    ~KRTooltipWindow() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** Computes the value text of the control under the mouse and makes it
        that control's tooltip; with `showNow` also shows it at once. Does
        nothing for a control whose parameter shows no value. */
    void displayTooltipString (bool showNow);

    /** How often the text of the control under the mouse is compared with
        its parameter's value. */
    static constexpr int followIntervalMs = 50;

    /** Where the value tip is shown; (0, 0) until the first value text after
        the mouse last left a control. */
    juce::Point<float> tipPosition;
    ToolTipSharedData* sharedData = nullptr;
    KRTooltipWindowLookAndFeel tooltipLookAndFeel;

private:
    /** A control's value text and where the control keeps its tooltip. */
    struct ValueTip
    {
        juce::String text;
        juce::SettableTooltipClient* client = nullptr;
    };

    /** The skinned control under the main mouse source: the parent of the
        component under it. Null for a touch source or nothing there. */
    static juce::Component* controlUnderMouse();

    /** The value text of `control`'s parameter now, or nothing for a
        control whose parameter shows no value. */
    std::optional<ValueTip> valueTipOf (juce::Component& control) const;

    /** Brings the tooltip of the control under the mouse, and the box when
        it shows, to the parameter's value; stops following once the mouse
        is on no such control. */
    void followValue();

    /** Calls `followValue` while the mouse is on a control with a value tip. */
    struct ValueFollower final : juce::Timer
    {
        explicit ValueFollower (KRTooltipWindow& w) : window (w) {}
        void timerCallback() override { window.followValue(); }
        KRTooltipWindow& window;
    };

    ValueFollower valueFollower { *this };

    /** The box shows because of a press, drag or wheel turn (where the
        gesture began), not because the mouse rested. */
    bool shownByGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRTooltipWindow)
};
} // namespace KRPluginCore
