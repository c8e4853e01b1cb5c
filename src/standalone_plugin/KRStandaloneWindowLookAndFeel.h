#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's own chrome, drawn instead of the desktop's: a dark
    rounded frame, a title bar of the same colour with the window's name in
    the middle, picture buttons for close, minimise and maximise on the left
    (in that order), and the grip of any corner resizer inside the window that
    has no look-and-feel of its own.

    Painting order: the window paints its title bar, then its resizable frame
    (a child covering the whole window) paints over it. The frame therefore
    leaves the middle of the title bar alone, and the title shown is always the
    title bar's own: the window's name, whether or not the window is
    resizable.

    The button pictures are read from the resources folder's
    "Images/TitleBar" each time the window asks for its buttons; a missing
    picture gives a button that takes clicks and shows nothing.

    Owned by the window that installs it; message thread only.
*/
class KRStandaloneWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The title bar's height, which the window sets and the frame leaves alone. */
    static constexpr int titleBarHeight = 34;

    /** Frame and title bar. */
    static constexpr juce::uint32 frameColour = 0xff2e2e2e;
    static constexpr juce::uint32 titleColour = 0xffa8a8a8;

    KRStandaloneWindowLookAndFeel() = default;
    ~KRStandaloneWindowLookAndFeel() override = default;

    /** Three pairs of diagonal grip lines (light over dark), of thickness
        7.5 % of the smaller side; the pointer flags change nothing. */
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** The rounded frame over the whole window, except the middle of the
        title bar (the title bar's own area less its rounded ends). */
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>& border) override;

    /** Nothing: the window is not opaque and the frame draws its background. */
    void fillResizableWindowBackground (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override {}
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override {}

    /** A rounded bar with the window's name centred, at height 15 (a name too
        long for the room between the buttons and the same margin on the right
        is shortened with an ellipsis), and the window's icon when it has one. */
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h,
                                     int titleSpaceX, int titleSpaceW,
                                     const juce::Image* icon, bool drawTitleTextOnLeft) override;

    /** A picture button for minimise (1), maximise (2) and close (4); null
        for any other type. The caller owns the button. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** On the left: 12 x 12 at y 13 (window coordinates), close, minimise,
        maximise from x 12 on, 20 pixels apart, missing buttons leaving no gap.
        On the right (no window of this program asks for it): the same, mirrored. */
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH,
                                        juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRStandaloneWindowLookAndFeel)
};
