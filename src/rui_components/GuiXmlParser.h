#pragma once

#include "rui_components/ComponentData.h"
#include "rui_components/KRXmlParser.h"

/** The parsed skin layout: one ComponentData per layout name.

    The document embedded in the program is parsed once when the processor is
    made (Populate); the control factory keeps its own copy, which is why the
    class is copyable. Every child element of the document's root is one entry,
    whatever its tag; see parseDocument for how each attribute is read. */
class GuiXmlParser : public KRXmlParser<ComponentData>
{
public:
    /** Layout style values of the "style" attribute. */
    enum Style
    {
        imageSlider = 1,
        imageFader,
        imageButton,
        imageToggleButton,
        imageComponent,
        imageOverlay,
        imageBgComponent,
        imageMidiKeyComponent
    };

    ~GuiXmlParser() override = default;

    /** Parses the layout document embedded in the program. Message thread. */
    void Populate() override;

    /** Parses `documentText` and adds its entries to the map (a later entry of
        the same name replaces an earlier one). A text without a root element
        adds nothing. */
    void parseDocument (const juce::String& documentText);

    /** Reads one entry element into a record, with every attribute default. */
    static ComponentData readEntry (const juce::XmlElement& element);
};
