#pragma once

#include <juce_core/juce_core.h>

/** XML as one line of text, without an XML declaration: the form the
    settings file keeps a value in when the value is an XML document (the
    device set-up).

    The text is the framework's own single-line form
    (`juce::XmlElement::TextFormat().singleLine().withoutHeader()`), character
    for character, for every tree that form can take. The framework's writer
    cannot take an element written right after a text node when that element
    has children or several long attributes: it then writes a null line
    break, and the program dies. Trees read from a file may be shaped so, and
    here such an element is written like any other, on the same line. Any
    thread; no state.
*/
namespace platform::onelinexml
{
juce::String write (const juce::XmlElement& element);
}
