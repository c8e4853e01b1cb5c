#pragma once

#include <juce_core/juce_core.h>

/** One entry of the skin's layout document: where a skinned control sits in the
    panel design, which parameter it drives, how it is drawn and which pictures
    it loads. A plain value type, copied freely; see GuiXmlParser for how the
    fields are read from the document.

    A default-constructed record is what a lookup of an unknown name yields:
    no style (0), maxValue 99, no radio group (-1), vertical drag (1) and
    clicks allowed. */
struct ComponentData
{
    float x = 0.0f;
    float y = 0.0f;
    float minValue = 0.0f;    ///< first frame value; nothing in the document sets it
    float maxValue = 99.0f;   ///< number of pictures of a knob or fader sequence
    juce::String image;       ///< picture folder of a sequence, or a picture file
    juce::String image2xPath; ///< 2x picture file of a background picture
    juce::String onImage;     ///< button: on picture; key: folder of pressed pictures
    juce::String onDownImage;
    juce::String offImage;
    juce::String offDownImage;
    juce::String param;    ///< identifier of the bound processor parameter
    juce::String name;     ///< layout name, the key of the parsed map
    int style = 0;         ///< 1..8, see GuiXmlParser::Style
    int radioGrpId = -1;   ///< -1 = no radio group
    int mouseDragType = 1; ///< 1 vertical, 2 horizontal, 3 both, 4 rotary
    bool allowMouseClicks = true;
};
