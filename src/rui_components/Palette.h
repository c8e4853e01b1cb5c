#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the program paints from code, by what it paints (the skin's
    pictures bring their own). Grouped by the part of the window that uses
    them; a colour two parts share is named where it first appears. */
namespace palette
{
// Plain colours.
inline const juce::Colour black { 0xff000000 };
inline const juce::Colour white { 0xffffffff };
/** Nothing at all: a fill that leaves what is below, a colour switched off. */
inline const juce::Colour clear { 0x00000000 };
/** Transparent too, but white where a colour is mixed towards it. */
inline const juce::Colour clearWhite { 0x00ffffff };

// The accent: selected rows, names, chips and pressed buttons.
inline const juce::Colour accent { 0xffffa918 };
inline const juce::Colour accentButton { 0xffffa700 };
/** The accent over a learned row of the MIDI list. */
inline const juce::Colour accentRow { 0x26ffa700 };

// Text buttons and dialogs.
inline const juce::Colour buttonOff { 0xff424242 };
inline const juce::Colour dialogBackground { 0xff484848 };
inline const juce::Colour popupHighlight { 0xff17181b };

// The preset browser and save form.
inline const juce::Colour browserPanel { 0xff2d2d2d };
inline const juce::Colour browserCentre { 0xff313131 };
inline const juce::Colour browserSide { 0xff202020 };
inline const juce::Colour browserOutline { 0xff242424 };
inline const juce::Colour tableHeader { 0xff646464 };
inline const juce::Colour tableRow { 0xff343434 };
/** The sort arrow in a table's header. */
inline const juce::Colour sortArrow { 0x99000000 };
inline const juce::Colour chipOutline { 0xffd3d3d3 };
/** The texts of a favourite whose preset is gone. */
inline const juce::Colour missingText { 0xff8c8c8c };

// The editor's furniture.
inline const juce::Colour headerLine { 0xff3d3d3d };
/** Black at half opacity, over the panel while the sound is off. */
inline const juce::Colour soundOffDim { 0x80000000 };
inline const juce::Colour tooltipBackground { 0xff202020 };
inline const juce::Colour mappingPanel = black.brighter (0.13f);
inline const juce::Colour mappingRowLine { 0xff2b2b2b };
inline const juce::Colour mappingTitle { 0xffdedede };
inline const juce::Colour mappingDivider { 0x40dedede };
inline const juce::Colour macroRowSelected { 0xffadd8e6 };
/** The macro dials' names, and their frames in master mode. */
inline const juce::Colour macroDialLabel = mappingTitle;
/** A control's frame and glow in a mapping mode, over a fill of the same hue. */
inline const juce::Colour mappingMark { 0xffda00ed };
inline const juce::Colour mappingMarkFill { 0x33da00ed };
inline const juce::Colour numberBoxText { 0xfff5f5f5 };
inline const juce::Colour numberBoxThumb { 0xff324a76 };
inline const juce::Colour synthListTitle { 0xff101010 };
inline const juce::Colour synthListTitleText { 0xffb2b2b2 };
inline const juce::Colour splashVersion { 0xff212020 };

// The display pages of the main panel.
inline const juce::Colour lcdMenu { 0xff23629f };
inline const juce::Colour lcdMenuHighlight { 0xff2c68a3 };
inline const juce::Colour lcdText { 0xffb7bfcf };
inline const juce::Colour lcdWaveform { 0xff00ffff };
/** The dark cover a display page lays over its widgets. */
inline const juce::Colour lcdCover = black.withAlpha ((juce::uint8) 0x4c);

// The standalone window and its audio/MIDI settings panel.
inline const juce::Colour windowBackground { 0xff2e2e2e };
inline const juce::Colour titleButtonLight { 0xffd3d3d3 };
inline const juce::Colour titleButtonDark { 0xff555555 };
inline const juce::Colour settingsHeading { 0xff141313 };
inline const juce::Colour settingsBand { 0xff3c3c3c };
inline const juce::Colour textHighlight { 0xff464646 };
} // namespace palette
