/*
 * Builds the browser's left column from one table of entries, lays the buttons out in rows scaled
 * from the panel's width, and turns a click on a list button into a call on the page. Each entry
 * says whether its button takes clicks and whether it joins the radio group. The two headings take
 * none, so only the four list buttons ever change state or reach buttonClicked. Icons are rescaled
 * from the files as read on every layout.
 */
#include "preset_handling/browser/LeftPanel.h"

#include "preset_handling/browser/BrowserPictures.h"
#include "preset_handling/browser/PresetBrowser.h"
#include "rui_components/KRConstants.h"
#include "rui_components/Palette.h"

namespace
{
using browserpictures::folder;
}

LeftPanel::LeftPanel (PresetBrowser& owner)
    : browser (owner),
      radioGroupId (rui_components::KRConstants::ziBrowserRadioGrpID++)
{
    struct Entry
    {
        // A reference to the member, so the loop below creates each button in place.
        std::unique_ptr<KRTextButton>& button;
        const char* text;
        const char* offPicture;
        const char* onPicture;
        bool takesClicks;
        bool inGroup;
    };

    const Entry entries[] = {
        { titleButton, "PRESETS BROWSER", "icon-preset-default.png", "icon-preset-default.png", false, false },
        { exploreButton, "Explore", "icon-folder-default.png", "icon-folder-active.png", true, true },
        { libraryButton, "My Library", "icon-folder-default.png", "icon-folder-active.png", false, true },
        { likedButton, "Liked", "icon-favorite-default.png", "icon-favorite-active.png", true, true },
        { savedButton, "Saved", "icon-save-default.png", "icon-save-active.png", true, true },
        { banksButton, "My Banks", "icon-bank-default.png", "icon-bank-active.png", true, true },
    };

    for (const auto& e : entries)
    {
        e.button = std::make_unique<KRTextButton> (e.text, juce::String());
        auto& b = *e.button;
        b.backgroundColours = { palette::clear, palette::accentButton };
        b.outlineColours = { palette::clear, palette::clear };
        b.textColours = { palette::white, palette::black };
        b.justification = juce::Justification::centredLeft;
        // The full-size pictures are kept apart, so every layout rescales from them rather than
        // from a copy already shrunk; until the first layout the button shows them unscaled.
        pictureSources.push_back ({ &b, { browserpictures::load (folder + e.offPicture), browserpictures::load (folder + e.onPicture) } });
        b.pictures = pictureSources.back().second;

        // Headings ignore the mouse altogether, so they never turn on.
        b.setInterceptsMouseClicks (e.takesClicks, e.takesClicks);

        // My Library joins the group, but since it takes no clicks it is never the one that comes
        // on.
        if (e.inGroup)
            b.setRadioGroupId (radioGroupId);

        if (e.takesClicks)
            b.addListener (this);

        addAndMakeVisible (b);
    }

    titleButton->setClickingTogglesState (false);
    // No notification: the page this panel belongs to is still being built, so no list is chosen
    // from here and Explore only shows as on.
    exploreButton->setToggleState (true, juce::dontSendNotification);
}

LeftPanel::~LeftPanel() = default;

void LeftPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::browserSide);
}

void LeftPanel::resized()
{
    const int w = getWidth();
    // Row height is 8.5 percent of the width. For a 200-pixel panel r is 17 and the text is 10.2
    // high; the heading is 27 high and the rows start at 32, 54, 76, 98 and 120, 5 pixels apart,
    // with the three under My Library indented 30 instead of 10.
    const int r = (int) ((float) w * 0.085f);
    const float fontHeight = (float) r * 0.6f;

    titleButton->setBounds (0, 0, w, r + 10);
    exploreButton->setBounds (10, r + 15, w - 10, r);
    libraryButton->setBounds (10, 2 * r + 20, w - 10, r);
    likedButton->setBounds (30, 3 * r + 25, w - 30, r);
    savedButton->setBounds (30, 4 * r + 30, w - 30, r);
    banksButton->setBounds (30, 5 * r + 35, w - 30, r);

    for (auto* b : { titleButton.get(), exploreButton.get(), libraryButton.get(), likedButton.get(), savedButton.get(), banksButton.get() })
        b->font.setHeight (fontHeight);

    // Icons as high as the text line, whatever size their files are.
    const int iconSize = juce::jmax (1, r - 2);

    for (auto& [button, sources] : pictureSources)
        for (size_t state = 0; state < 2; ++state)
            if (sources[state].isValid())
            {
                const auto& source = sources[state];
                // Scaled by the longer side, so the picture fits an iconSize square with its
                // proportions kept: a 30 by 20 file with iconSize 15 becomes 15 by 10. The jmax
                // calls keep each side at least 1.
                const float scale = (float) iconSize / (float) juce::jmax (source.getWidth(), source.getHeight());
                button->pictures[state] = source.rescaled (juce::jmax (1, juce::roundToInt ((float) source.getWidth() * scale)),
                                                           juce::jmax (1, juce::roundToInt ((float) source.getHeight() * scale)),
                                                           juce::Graphics::highResamplingQuality);
            }
}

void LeftPanel::buttonClicked (juce::Button* button)
{
    // The framework also "clicks" the radio sibling it switches off; only
    // the button that came on chooses the list.
    if (! button->getToggleState())
        return;

    // Only the four list buttons are listened to; My Banks goes through the page's bank view
    // rather than a table mode.
    if (button == exploreButton.get())
        browser.showList (TableListBoxComp::allPresets);
    else if (button == likedButton.get())
        browser.showList (TableListBoxComp::favourites);
    else if (button == savedButton.get())
        browser.showList (TableListBoxComp::userPresets);
    else if (button == banksButton.get())
        browser.showBankList();
}
