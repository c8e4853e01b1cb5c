/*
 * Draws dialog chrome in the body colour: a rounded body fill, a title bar with optional icon,
 * title text and separator, and picture window buttons. The background and the border both call
 * fillBody, so either one paints the same body. Buttons are made fresh from picture files whenever
 * the framework asks for them, then placed from the title bar's right edge leftwards.
 */
#include "rui_components/KRDialogWindowLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"
#include "rui_components/TitleBarParts.h"

namespace
{
/** Fills twice the window's height so only the top corners come out rounded. */
void fillBody (juce::Graphics& g, int w, int h)
{
    g.setColour (juce::Colour (KRDialogWindowLookAndFeel::bodyColour));
    // The fill is twice the window height with a radius of 10, so the bottom corners fall outside
    // the painted area. For example, h = 30 fills 60.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, 2.0f * (float) h, 10.0f);
}
}

void KRDialogWindowLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    rui_components::titlebar::drawCornerGrip (g, w, h);
}

void KRDialogWindowLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>&)
{
    g.setColour (juce::Colour (bodyColour));
    // The outline is 4 px thick with corner radius 10, in the same colour as the body, so it
    // blends with the fill.
    g.drawRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f, 10.0f);
}

void KRDialogWindowLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h,
                                                               const juce::BorderSize<int>&, juce::ResizableWindow&)
{
    fillBody (g, w, h);
}

void KRDialogWindowLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h,
                                                           const juce::BorderSize<int>&, juce::ResizableWindow&)
{
    fillBody (g, w, h);
}

void KRDialogWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                            int, int, const juce::Image* icon, bool)
{
    // A zero width or height leaves nothing to paint, so the method returns before any drawing.
    if (w * h == 0)
        return;

    fillBody (g, w, h);
    g.setFont (rui_components::KRFonts::getMyriadProFont().withHeight (12.0f));

    // The title starts 16 px from the left, or at 32 when an icon sits in the 8 to 24 px slot.
    auto textX = 16;

    if (icon != nullptr)
    {
        // An inactive window draws its icon at 60% opacity.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, 8, (h - 16) / 2, 16, 16, juce::RectanglePlacement::centred, false);
        textX = 32;
    }

    g.setColour (palette::white);
    // The text width stops at the separator. For example, w = 400 and textX = 16 give 354 px,
    // ending at x = 370, where the separator is drawn.
    g.drawText (window.getName(), textX, 0, w - 30 - textX, h, juce::Justification::centredLeft, true);

    // The separator runs from y = 5 with height h - 10, so heights below 11 would give it no
    // pixels at all.
    if (h >= 11)
    {
        g.setColour (juce::Colour (separatorColour));
        g.fillRect (w - 30, 5, 1, h - 10);
    }
}

juce::Button* KRDialogWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    using rui_components::titlebar::makePictureButton;

    // Each of the three supported types gets a default picture and a hover picture.
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton:
            return makePictureButton ("Images/TitleBar/mac-minimize-default.png", "Images/TitleBar/mac-minimize-hover.png");
        case juce::DocumentWindow::maximiseButton:
            return makePictureButton ("Images/TitleBar/mac-maximize-default.png", "Images/TitleBar/mac-maximize-hover.png");
        case juce::DocumentWindow::closeButton:
            return makePictureButton ("Images/TitleBar/New/close_icon.png", "Images/TitleBar/New/close_hover_icon.png");
        default:
            return nullptr;
    }
}

void KRDialogWindowLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int, int titleBarW, int,
                                                               juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                               juce::Button* closeButton, bool)
{
    // Example trace with titleBarX 0 and width 400: close goes at 380, maximise at 364, and
    // minimise at 352. Without a close button, maximise goes at 376 and minimise at 364.
    constexpr int size = 12, y = 10;
    const auto right = titleBarX + titleBarW;
    auto next = right - 24;

    if (closeButton != nullptr)
    {
        closeButton->setBounds (right - 20, y, size, size);
        next = right - 36;
    }

    if (maximiseButton != nullptr)
    {
        maximiseButton->setBounds (next, y, size, size);
        // Minimise sits directly against maximise with no gap, while close keeps a 4 px gap.
        next -= size;
    }

    if (minimiseButton != nullptr)
        minimiseButton->setBounds (next, y, size, size);
}
