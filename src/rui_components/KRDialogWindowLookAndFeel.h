#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The chrome of the editor's dialog windows: a mid-grey body with rounded
    top corners, a white left-aligned title with a thin separator near the
    right end of the title bar, and one picture close button at the right.

    The owner keeps one instance, installs it on the dialog window right after
    launching it and sets the title-bar height. Stateless: pictures are read
    whenever the framework asks for a button. Message thread only. */
class KRDialogWindowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KRDialogWindowLookAndFeel() = default;
    ~KRDialogWindowLookAndFeel() override = default;

    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border) override;

    /** The body colour with rounded top corners. A full-screen window, which
        gets no border drawn over this, shows the same body. */
    void fillResizableWindowBackground (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                        juce::ResizableWindow& window) override;

    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;

    /** Picture buttons for minimise (1), maximise (2) and close (4); null for
        any other type. */
    juce::Button* createDocumentWindowButton (int buttonType) override;

    /** Always at the right: close at r - 20, then maximise and minimise to
        its left (r = title bar's right edge), each 12 x 12 at y 10. */
    void positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY,
                                        int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                        juce::Button* maximiseButton, juce::Button* closeButton,
                                        bool positionTitleBarButtonsOnLeft) override;

    static constexpr juce::uint32 bodyColour = 0xff484848;
    static constexpr juce::uint32 separatorColour = 0xff343434;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRDialogWindowLookAndFeel)
};
