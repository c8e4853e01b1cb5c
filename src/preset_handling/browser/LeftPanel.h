#pragma once

#include "rui_components/KRTextButton.h"

#include <vector>

class PresetBrowser;

/** The browser page's left column: the heading "PRESETS BROWSER" and the
    buttons that choose what the centre lists: "Explore" (every preset),
    "Liked" (favourites), "Saved" (user presets) and "My Banks" (the bank
    list), grouped under the heading "My Library". Exactly one of the four
    is on; "Explore" at the start. Message thread only. */
class LeftPanel : public juce::Component,
                  public juce::Button::Listener
{
public:
    /** `browser` is the page the buttons switch; it must outlive the panel. */
    explicit LeftPanel (PresetBrowser& browser);
    ~LeftPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    PresetBrowser& browser;
    std::unique_ptr<KRTextButton> titleButton, exploreButton, libraryButton, likedButton, savedButton, banksButton;
    /** The radio group of this panel's buttons, unique per page. */
    const int radioGroupId;

private:
    /** The buttons with the pictures as read: each layout gives the buttons
        copies that fit their height (a button draws its picture unscaled). */
    std::vector<std::pair<KRTextButton*, std::array<juce::Image, 2>>> pictureSources;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftPanel)
};
