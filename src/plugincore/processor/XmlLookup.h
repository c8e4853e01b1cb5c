#pragma once

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** The first child of `parent` whose tag equals `tag` ignoring letter case, or
    nullptr. State and preset readers match element tags this way. */
inline juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}
} // namespace KRPluginCore
