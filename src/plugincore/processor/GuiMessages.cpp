/*
 * Builds GUI state-change messages as guiStateChangePrefix followed by a state's identifier text,
 * and broadcasts the one matching a toggle button's current state.
 */
#include "plugincore/processor/GuiMessages.h"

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
    // A button toggled on sends onState's message, otherwise offState's; each listener on the
    // broadcaster receives the prefixed text.
    broadcaster.sendActionMessage (makeGuiStateChangeMessage (button.getToggleState() ? onState : offState));
}
} // namespace KRGuiMessages
