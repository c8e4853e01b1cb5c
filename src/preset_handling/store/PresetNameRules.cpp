#include "preset_handling/store/PresetNameRules.h"

namespace presetnames
{
namespace
{
    bool holdsControlCharacter (const juce::String& name)
    {
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (c < 0x20 || c == 0x7f)
                return true;
        }

        return false;
    }
}

juce::Result checkName (const juce::String& name, const juce::String& what)
{
    const auto fail = [&] (const juce::String& reason)
    {
        return juce::Result::fail ("The " + what + " \"" + name + "\" " + reason);
    };

    if (name.isEmpty())
        return juce::Result::fail ("The " + what + " is empty.");

    if (name == "." || name == "..")
        return fail ("is not allowed.");

    if (name.containsAnyOf ("/\\"))
        return fail ("must not contain \"/\" or \"\\\".");

    if (name.startsWithChar ('~') || name.startsWithChar ('.'))
        return fail ("must not start with \"~\" or \".\".");

    if (name.containsAnyOf (";|"))
        return fail ("must not contain \";\" or \"|\".");

    if (holdsControlCharacter (name))
        return fail ("must not contain control characters.");

    return juce::Result::ok();
}

juce::Result childInside (const juce::File& folder, const juce::String& name,
                          const juce::String& what, juce::File& result)
{
    if (auto check = checkName (name, what); check.failed())
        return check;

    const auto child = folder.getChildFile (name);

    // Belt and braces: the name rules already exclude every way out, but the
    // path actually built is what decides.
    if (child.getParentDirectory() != folder || ! child.isAChildOf (folder))
        return juce::Result::fail ("The " + what + " \"" + name + "\" does not stay inside its folder.");

    result = child;
    return juce::Result::ok();
}
}
