#pragma once

#include "rui_components/KRLabel.h"
#include "rui_components/KRTextButton.h"

/** The content of the browser's small modal dialogs: a message above one or
    two orange buttons, on the dialog background picture.

    The launching code sets `buttonTypes`, shows the buttons it wants and
    hides the others, and puts the panel, not owned, into a dialog window
    (see browserdialog::launch). A click ends the window's modal state: "Ok"
    and "Yes" with 1, "Cancel" with 0; "Yes" and "Cancel" also record the
    answer in `recordedChoice`, which the delete dialogs read. Message thread
    only. */
class AlertComponent : public juce::Component,
                       public juce::Button::Listener
{
public:
    enum ButtonTypes
    {
        okOnly = 0,
        okAndCancel = 1,
        okNoAndCancel = 2, ///< not used by the browser; laid out like okAndCancel
        yesAndCancel = 3
    };

    AlertComponent (const ButtonTypes& type, const juce::String& title, const juce::String& message);
    ~AlertComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    /** Shows exactly the buttons of `type` and makes it the layout's type. */
    void showButtonsFor (ButtonTypes type);

    /** The width the layout gives button `b`: its text plus the framework's
        text-button indents, plus 10. */
    static int buttonWidth (const KRTextButton& b);

    ButtonTypes buttonTypes;
    KRLabel titleLabel;
    std::unique_ptr<KRLabel> messageLabel;
    std::unique_ptr<KRTextButton> okButton, cancelButton, yesButton;
    juce::Image backgroundImage;
    /** 1 after "Yes", 0 after "Cancel"; "Ok" leaves it. */
    int recordedChoice = 0;

private:
    /** The picture as read; every layout rescales from it, not from the
        previous rescaled copy, so it never blurs. */
    juce::Image backgroundSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertComponent)
};
