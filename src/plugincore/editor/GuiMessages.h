#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace juce
{
class Button;
class ActionBroadcaster;
} // namespace juce

/** GUI-state messages: action messages made of `guiStateChangePrefix` followed
    by the text of a `KRBaseGuiStates` identifier, e.g. "Gui_State_MidiMapping". */
namespace KRGuiMessages
{
inline const juce::String guiStateChangePrefix { "Gui_State_" };

/** Builds the message for `onState` when `button`'s toggle state is on, else for
    `offState`, and sends it through `broadcaster` (delivered asynchronously on
    the message thread, in the order sent). Call on the message thread. */
void sendGuiStateChangeMessage (const juce::Button& button,
                                const juce::Identifier& onState,
                                const juce::Identifier& offState,
                                juce::ActionBroadcaster& broadcaster);

/** The message text for `state`; what `sendGuiStateChangeMessage` sends. */
juce::String makeGuiStateChangeMessage (const juce::Identifier& state);

/** The state a received message names: the text after the prefix, when the
    message starts with the prefix in any letter case. The state's own text is
    taken as it is (letter case counts there), so a misspelt state comes back
    as an identifier that is none of the five. Nothing for any other message,
    and for the bare prefix, which names no state. */
std::optional<juce::Identifier> stateFromMessage (const juce::String& message);
} // namespace KRGuiMessages
