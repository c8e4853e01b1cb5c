#pragma once

#include <charconv>
#include <cmath>
#include <optional>

#include <juce_core/juce_core.h>

namespace KRPluginCore
{
/** The number a stored text (an attribute of a state or preset file) holds,
    when the whole text, trimmed, is one finite decimal number; nothing
    otherwise, so that what is not a number can leave a value alone. */
inline std::optional<float> readStoredNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    // from_chars reads the C format whatever locale the process runs in; a
    // locale with a decimal comma must not make every stored value unreadable.
    const auto utf8 = trimmed.toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();
    if (*first == '+')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);

    if (error != std::errc() || end != last || ! std::isfinite (value))
        return std::nullopt;

    return static_cast<float> (value);
}
} // namespace KRPluginCore
