#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** A name-keyed table of records read from an XML document.

    Subclasses fill `dataMap` in Populate(); afterwards the table is only read,
    which is why concurrent readers (the message thread and the picture loader
    threads) need no lock. The map is ordered by juce::String comparison
    (case-sensitive, by code point), the order in which the panel creates its
    controls. */
template <typename Record>
class KRXmlParser
{
public:
    virtual ~KRXmlParser() = default;

    /** Parses the document and fills `dataMap`. Called once, by the owner. */
    virtual void Populate() = 0;

    /** Returns a copy of the record stored under `name` (exact match), or a
        default-constructed record when there is none. Never inserts, so it is
        safe to call from any thread once the table is populated. */
    Record getData (const juce::String& name) const
    {
        if (const auto found = dataMap.find (name); found != dataMap.end())
            return found->second;

        return {};
    }

    std::map<juce::String, Record> dataMap;
};
