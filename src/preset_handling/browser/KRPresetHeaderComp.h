#pragma once

#include "rui_components/KRImageButton.h"
#include "rui_components/KRLabel.h"

class KRPresetHandler;

/** The preset strip of the editor's header: previous and next, the current
    preset's name on a combo-box picture (a press on it opens the store's
    preset menu), and toggles to show the browser page, to save the preset
    and to mark it as a favourite. It keeps no preset data: every action is
    an operation of the store.

    "Save" saves over the current preset when it is a user preset whose file
    exists, and otherwise opens the save dialog. Every button click sends a
    change message first (the header closes its macro panel on it).

    The store must outlive the strip. Message thread only. */
class KRPresetHeaderComp : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Value::Listener,
                           public juce::ChangeBroadcaster
{
public:
    explicit KRPresetHeaderComp (KRPresetHandler& store);
    ~KRPresetHeaderComp() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;

    /** The favourite toggle and the name (with " *" while the preset is
        modified) follow the store's current preset. */
    void updateUI();

    KRLabel nameLabel { "m_inputLabel", {} };
    std::unique_ptr<KRImageButton> browseButton, saveButton, favouriteButton, caretIcon;
    juce::ImageButton comboPicture, previousButton, nextButton;
    KRPresetHandler& store;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRPresetHeaderComp)
};
