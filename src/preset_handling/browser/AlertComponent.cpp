/*
 * Builds and lays out the modal dialog panel. All three orange buttons are created and listen to
 * the panel, and showButtonsFor picks which of them are visible. resized centres the visible
 * buttons in a row near the bottom, below the message, which takes the full width. A click ends
 * the enclosing dialog window's modal state with 1 or 0.
 */
#include "preset_handling/browser/AlertComponent.h"

#include "rui_components/Palette.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/SkinPictures.h"

namespace
{
std::unique_ptr<KRTextButton> makeAlertButton (const juce::String& text)
{
    auto button = std::make_unique<KRTextButton> (text, juce::String());
    button->font.setHeight (12.0f);
    button->backgroundColours = { palette::clear, palette::accentButton };
    button->outlineColours = { palette::clear, palette::clear };
    button->textColours = { palette::white, palette::black };
    // Always on, so the panel's buttons always show their orange.
    button->setToggleState (true, juce::dontSendNotification);
    return button;
}
}

AlertComponent::AlertComponent (const ButtonTypes& type, const juce::String& title, const juce::String& message)
    : buttonTypes (type),
      titleLabel ({}, title),
      messageLabel (std::make_unique<KRLabel> (juce::String(), message)),
      okButton (makeAlertButton ("Ok")),
      cancelButton (makeAlertButton ("Cancel")),
      yesButton (makeAlertButton ("Yes")),
      backgroundImage (SkinPictures::loadFileWhenShown (SkinPictures::resolve ("Images/TitleBar/New/Modal_Dailog_bg.png"))),
      backgroundSource (backgroundImage)
{
    messageLabel->applyFontHeight (12.0f);
    messageLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*messageLabel);

    for (auto* button : { okButton.get(), cancelButton.get(), yesButton.get() })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

AlertComponent::~AlertComponent() = default;

void AlertComponent::showButtonsFor (ButtonTypes type)
{
    buttonTypes = type;
    okButton->setVisible (type != yesAndCancel);
    cancelButton->setVisible (type != okOnly);
    yesButton->setVisible (type == yesAndCancel);
}

void AlertComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
}

int AlertComponent::buttonWidth (const KRTextButton& b)
{
    const auto text = (int) std::ceil (b.font.getStringWidthFloat (b.getButtonText()));
    // For example, text 30 px wide at font height 12: 0.6·12 rounds to 7 and is capped at 4,
    // giving 30 + 8 + 10 = 48.
    return text + 2 * juce::jmin (4, juce::roundToInt (0.6f * b.font.getHeight())) + 10;
}

void AlertComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // The button row starts 52 px above the bottom and is 26 px tall; the message label fills
    // everything above it.
    const int y = h - 52;

    messageLabel->setBounds (0, 0, w, h - 52);

    switch (buttonTypes)
    {
        case okOnly:
            okButton->setBounds ((w - buttonWidth (*okButton)) / 2, y, buttonWidth (*okButton), 26);
            break;

        case okAndCancel:
        case okNoAndCancel:
            // Ok, a 10 px gap and cancel are centred as one row. With w 300, ok 40 and cancel 60,
            // ok starts at 95 and cancel spans 145 to 205, leaving 95 px on each side.
            okButton->setBounds ((w - buttonWidth (*okButton) - buttonWidth (*cancelButton) - 10) / 2, y, buttonWidth (*okButton), 26);
            cancelButton->setBounds (okButton->getRight() + 10, y, buttonWidth (*cancelButton), 26);
            break;

        case yesAndCancel:
            yesButton->setBounds ((w - buttonWidth (*yesButton) - buttonWidth (*cancelButton) - 20) / 2, y, buttonWidth (*yesButton), 26);
            cancelButton->setBounds (yesButton->getRight() + 10, y, buttonWidth (*cancelButton), 26);
            break;
    }

    // The picture is rescaled only when it loaded and the panel has a non-empty size.
    if (backgroundSource.isValid() && w > 0 && h > 0)
        backgroundImage = LazyPicture::rescaled (backgroundSource, w, h);
}

void AlertComponent::buttonClicked (juce::Button* button)
{
    // Keeps the clicked button on so it still shows its orange.
    button->setToggleState (true, juce::dontSendNotification);

    int code = 1;

    if (button == cancelButton.get())
    {
        recordedChoice = 0;
        code = 0;
    }
    else if (button == yesButton.get())
    {
        recordedChoice = 1;
    }

    // Outside a dialog window the choice is still recorded, but nothing is closed.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (code);
}
