#include "standalone_plugin/KRStandaloneWindowLookAndFeel.h"

#include "rui_components/KRFonts.h"
#include "rui_components/TitleBarParts.h"

#include <cmath>

namespace
{
constexpr float cornerSize = 15.0f;
constexpr float titleFontHeight = 15.0f;

constexpr int buttonSize = 12;
constexpr int buttonTop = 13;
constexpr int firstButtonX = 12;
constexpr int buttonStep = 20;

// The title keeps clear of the three buttons on the left and, to stay
// centred, of as much on the right: a long name is shortened with an
// ellipsis there instead of running under the buttons and the frame.
constexpr int titleInset = firstButtonX + 2 * buttonStep + buttonSize + 4;

struct ButtonPictures
{
    const char* normal;
    const char* hover;
};

/** The pictures of a title-bar button type, or null for a type the window
    gets no button for. */
const ButtonPictures* picturesFor (int buttonType)
{
    static const ButtonPictures minimise { "Images/TitleBar/mac-minimize-default.png", "Images/TitleBar/mac-minimize-hover.png" };
    static const ButtonPictures maximise { "Images/TitleBar/mac-maximize-default.png", "Images/TitleBar/mac-maximize-hover.png" };
    static const ButtonPictures close { "Images/TitleBar/mac-close-default.png", "Images/TitleBar/mac-close-hover.png" };

    // clang-format off
    switch (buttonType)
    {
        case juce::DocumentWindow::minimiseButton: return &minimise;
        case juce::DocumentWindow::maximiseButton: return &maximise;
        case juce::DocumentWindow::closeButton:    return &close;
        default:                                   return nullptr;
    }
    // clang-format on
}
}

void KRStandaloneWindowLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    rui_components::titlebar::drawCornerGrip (g, w, h);
}

void KRStandaloneWindowLookAndFeel::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border)
{
    // The frame is a child of the window and so paints after the title bar:
    // it leaves the bar's middle, where the title is, to the bar. The bar's
    // rounded ends stay under the frame, which has the same colour.
    const juce::Rectangle<int> titleBar (border.getLeft(), border.getTop(), w - border.getLeftAndRight(), titleBarHeight);
    g.excludeClipRegion (titleBar.reduced ((int) cornerSize, 0));

    g.setColour (juce::Colour (frameColour));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, cornerSize);
}

void KRStandaloneWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g,
                                                                int w, int h, int titleSpaceX, int titleSpaceW,
                                                                const juce::Image* icon, bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    g.setColour (juce::Colour (frameColour));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, cornerSize);

    auto font = rui_components::KRFonts::getMyriadProFont();
    font.setHeight (titleFontHeight);
    g.setFont (font);

    if (icon != nullptr && icon->isValid())
    {
        const auto textWidth = (int) std::ceil (font.getStringWidthFloat (window.getName()));
        const auto iconHeight = (int) font.getHeight();
        const auto iconWidth = icon->getWidth() * iconHeight / icon->getHeight() + 4;
        const auto combinedWidth = juce::jmin (titleSpaceW, textWidth + iconWidth);

        auto x = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - combinedWidth) / 2);
        if (x + combinedWidth > titleSpaceX + titleSpaceW)
            x = titleSpaceX + titleSpaceW - combinedWidth;

        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, x, (h - iconHeight) / 2, iconWidth, iconHeight, juce::RectanglePlacement::centred, false);
    }

    g.setColour (juce::Colour (titleColour));
    g.drawText (window.getName(), juce::Rectangle<int> (w, h).reduced (titleInset, 0), juce::Justification::centred, true);
}

juce::Button* KRStandaloneWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    const auto* pictures = picturesFor (buttonType);
    return pictures != nullptr ? rui_components::titlebar::makePictureButton (pictures->normal, pictures->hover) : nullptr;
}

void KRStandaloneWindowLookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow& window, int, int, int, int,
                                                                   juce::Button* minimiseButton,
                                                                   juce::Button* maximiseButton,
                                                                   juce::Button* closeButton,
                                                                   bool positionTitleBarButtonsOnLeft)
{
    auto x = positionTitleBarButtonsOnLeft ? firstButtonX : window.getWidth() - firstButtonX - buttonSize;
    const auto step = positionTitleBarButtonsOnLeft ? buttonStep : -buttonStep;

    for (auto* button : { closeButton, minimiseButton, maximiseButton })
    {
        if (button == nullptr)
            continue;

        button->setBounds (x, buttonTop, buttonSize, buttonSize);
        x += step;
    }
}
