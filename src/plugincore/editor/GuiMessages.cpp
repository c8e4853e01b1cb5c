/*
 * Turns GUI states into prefixed action-message text and back, and sends the message that matches
 * a toggle's current state.
 */
#include "plugincore/editor/GuiMessages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KRGuiMessages
{
juce::String makeGuiStateChangeMessage (const juce::Identifier& state)
{
    return guiStateChangePrefix + state.toString();
}

void sendGuiStateChangeMessage (const juce::Button& button,
                                const juce::Identifier& onState,
                                const juce::Identifier& offState,
                                juce::ActionBroadcaster& broadcaster)
{
    broadcaster.sendActionMessage (makeGuiStateChangeMessage (button.getToggleState() ? onState : offState));
}

std::optional<juce::Identifier> stateFromMessage (const juce::String& message)
{
    const auto prefixLength = guiStateChangePrefix.length();

    // "gui_state_MidiMapping" passes this test and yields MidiMapping, while "Preset_Load" fails
    // it; a message shorter than the prefix gives a shorter substring, which never matches.
    if (! message.substring (0, prefixLength).equalsIgnoreCase (guiStateChangePrefix))
        return std::nullopt;

    const auto name = message.substring (prefixLength);

    // An identifier cannot be empty.
    if (name.isEmpty())
        return std::nullopt;

    return juce::Identifier (name);
}
} // namespace KRGuiMessages
