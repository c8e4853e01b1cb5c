#pragma once

#include "preset_handling/browser/FilterOption.h"
#include "rui_components/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The small toggle chips of the preset browser. Message thread only. */

/** One option of an option pane: a rounded outline around its text, grey
    and white while off, orange while on. Clicking toggles it. Owners may
    change the public settings before the next paint. */
class Item : public juce::TextButton
{
public:
    Item (const juce::String& optionText, const juce::String& tooltip);
    ~Item() override;

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    /** Width of `text` in `font`, rounded up: what the pane layouts measure. */
    static int textWidth (const juce::Font& measuringFont, const juce::String& shown);

    /** The filter option this chip stands for: its text in the family of
        the list it was offered from (set by its pane). */
    FilterOption option() const { return { family, getButtonText() }; }

    FilterFamily family = FilterFamily::type;
    juce::Font font;
    std::array<juce::Colour, 2> backgroundColours { palette::clear, palette::clear };
    std::array<juce::Colour, 2> outlineColours { palette::chipOutline, palette::accent };
    std::array<juce::Colour, 2> textColours { palette::white, palette::accent };
    juce::Justification justification { juce::Justification::centredLeft };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
};

/** One chosen filter option in the browser's search row: orange on black,
    its text followed by "   X" to say that a click removes it. */
class SearchItem : public juce::TextButton
{
public:
    SearchItem (const juce::String& optionText, const juce::String& tooltip);
    ~SearchItem() override;

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    /** The text the chip shows: its option followed by "   X". */
    juce::String shownText() const { return getButtonText() + "   X"; }

    /** The chosen option: the chip's text in the family it was chosen in. */
    FilterOption option() const { return { family, getButtonText() }; }

    FilterFamily family = FilterFamily::type;
    juce::Font font;
    std::array<juce::Colour, 2> backgroundColours { palette::black, palette::black };
    std::array<juce::Colour, 2> outlineColours { palette::accent, palette::accent };
    std::array<juce::Colour, 2> textColours { palette::accent, palette::accent };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchItem)
};
