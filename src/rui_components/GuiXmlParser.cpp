#include "rui_components/GuiXmlParser.h"

#include <array>
#include <climits>
#include <cstdlib>

namespace
{
struct NamedValue
{
    const char* text;
    int value;
};

constexpr std::array<NamedValue, 8> styleNames { {
    { "imageSlider", GuiXmlParser::imageSlider },
    { "imageFader", GuiXmlParser::imageFader },
    { "imageButton", GuiXmlParser::imageButton },
    { "imageToggleButton", GuiXmlParser::imageToggleButton },
    { "imageComponent", GuiXmlParser::imageComponent },
    { "imageOverlay", GuiXmlParser::imageOverlay },
    { "imageBgComponent", GuiXmlParser::imageBgComponent },
    { "imageMidiKeyComponent", GuiXmlParser::imageMidiKeyComponent },
} };

constexpr std::array<NamedValue, 4> dragTypeNames { {
    { "VerticalDrag", 1 },
    { "HorizontalDrag", 2 },
    { "HorizontalVerticalDrag", 3 },
    { "Rotary", 4 },
} };

/** Case-insensitive lookup; anything unknown (or absent) reads as 1, the
    knob style and the vertical drag. */
template <size_t N>
int valueForName (const std::array<NamedValue, N>& table, const juce::String& text)
{
    for (const auto& entry : table)
        if (text.equalsIgnoreCase (entry.text))
            return entry.value;

    return 1;
}

/** The C library's string-to-integer rule: leading blanks and a sign, then
    digits up to the first non-digit; no digits give 0. Out-of-range values
    are clamped instead of wrapping. */
int readInteger (const juce::String& text)
{
    const auto value = std::strtol (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, value);
}

/** True when the first character after leading white space is 1, t, T, y or Y. */
bool readFlag (const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}
}

ComponentData GuiXmlParser::readEntry (const juce::XmlElement& element)
{
    ComponentData data;

    data.name = element.getStringAttribute ("name");
    // Numbers are read whether or not the attribute exists: a missing one is 0,
    // which also replaces the record's default maxValue of 99.
    data.x = element.getStringAttribute ("x").getFloatValue();
    data.y = element.getStringAttribute ("y").getFloatValue();
    data.maxValue = element.getStringAttribute ("maxValue").getFloatValue();
    data.image = element.getStringAttribute ("image");
    data.image2xPath = element.getStringAttribute ("image2xPath");
    data.onImage = element.getStringAttribute ("onImage");
    data.onDownImage = element.getStringAttribute ("onDownImage");
    data.offImage = element.getStringAttribute ("offImage");
    data.offDownImage = element.getStringAttribute ("offDownImage");
    data.param = element.getStringAttribute ("param");

    if (data.param.isEmpty())
        data.param = data.name;

    data.style = valueForName (styleNames, element.getStringAttribute ("style"));

    if (element.hasAttribute ("radioGrpId"))
        data.radioGrpId = readInteger (element.getStringAttribute ("radioGrpId"));

    if (element.hasAttribute ("mouseDragType"))
        data.mouseDragType = valueForName (dragTypeNames, element.getStringAttribute ("mouseDragType"));

    if (element.hasAttribute ("allowMouseClicks"))
        data.allowMouseClicks = readFlag (element.getStringAttribute ("allowMouseClicks"));

    return data;
}

void GuiXmlParser::parseDocument (const juce::String& documentText)
{
    const auto root = juce::parseXML (documentText);

    if (root == nullptr)
        return;

    for (const auto* child : root->getChildIterator())
    {
        if (child->isTextElement())
            continue;

        auto data = readEntry (*child);
        auto key = data.name;
        dataMap.insert_or_assign (key, std::move (data));
    }
}
