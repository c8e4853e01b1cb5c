/*
 * Checks names given by users or read from files against the store's rules, and puts them in one
 * form for comparing. checkName runs its rules in a fixed order and reports the first one broken.
 * childInside runs checkName and then checks the path it builds, so a name reaches the file system
 * only after both checks pass. normalise trims the name and composes it with ICU, and falls back
 * to the trimmed text whenever ICU reports a failure, so a name is never lost.
 */
#include "preset_handling/store/PresetNameRules.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <vector>

namespace presetnames
{
namespace
{
// Walks whole code points rather than UTF-16 units, so a character outside the Basic Multilingual
// Plane is tested as one value.
template <typename Predicate>
bool holdsCharacter (const juce::String& name, Predicate predicate)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (predicate (static_cast<UChar32> (*p)))
            return true;

    return false;
}

bool isControl (UChar32 c) { return u_charType (c) == U_CONTROL_CHAR; }

bool isInvisibleFormat (UChar32 c)
{
    constexpr UChar32 zeroWidthNonJoiner = 0x200c, zeroWidthJoiner = 0x200d;
    return u_charType (c) == U_FORMAT_CHAR && c != zeroWidthNonJoiner && c != zeroWidthJoiner;
}
}

juce::String normalise (const juce::String& name)
{
    const auto trimmed = name.trim();
    const auto utf16 = trimmed.toUTF16();
    const auto* source = reinterpret_cast<const UChar*> (utf16.getAddress());
    const auto length = static_cast<int32_t> (utf16.length());

    auto status = U_ZERO_ERROR;
    const auto* nfc = unorm2_getNFCInstance (&status);

    // Text that is already composed, the usual case, is returned without being copied into a
    // buffer, and any ICU failure leaves the name trimmed but otherwise as given. Example: "e"
    // followed by U+0301 is not normalised, so it goes on to be composed into the single U+00E9.
    if (U_FAILURE (status) || unorm2_isNormalized (nfc, source, length, &status) || U_FAILURE (status))
        return trimmed;

    // Composition never makes a text longer than three times its length.
    std::vector<UChar> composed (static_cast<size_t> (length) * 3 + 1);
    // The result is zero-terminated: the buffer has room to spare.
    unorm2_normalize (nfc, source, length, composed.data(), static_cast<int32_t> (composed.size()), &status);

    if (U_FAILURE (status))
        return trimmed;

    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (composed.data())));
}

juce::Result checkName (const juce::String& name, const juce::String& what)
{
    const auto fail = [&] (const juce::String& reason) {
        return juce::Result::fail ("The " + what + " \"" + name + "\" " + reason);
    };

    // Checked first and with a message of its own, because there is no name to quote.
    if (name.isEmpty())
        return juce::Result::fail ("The " + what + " is empty.");

    // Tested before the leading-dot rule so that these two names get their own message.
    if (name == "." || name == "..")
        return fail ("is not allowed.");

    if (name.containsAnyOf ("/\\"))
        return fail ("must not contain \"/\" or \"\\\".");

    if (name.startsWithChar ('~') || name.startsWithChar ('.'))
        return fail ("must not start with \"~\" or \".\".");

    if (name.containsAnyOf (";|"))
        return fail ("must not contain \";\" or \"|\".");

    if (holdsCharacter (name, isControl))
        return fail ("must not contain control characters.");

    if (holdsCharacter (name, isInvisibleFormat))
        return fail ("must not contain invisible formatting characters (such as a right-to-left override or a zero-width space).");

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
