/*
 * Checks both directions of the GUI-state messages: a toggle turned into a prefixed state message
 * sent through an action broadcaster, and a received message turned back into a state identifier.
 * The sending test pumps the message loop before it looks, because the broadcaster hands messages
 * to its listeners asynchronously.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugincore/editor/BaseGuiStates.h"
#include "plugincore/editor/GuiMessages.h"
#include "support/PumpUntil.h"

namespace
{
// Keeps every message it is given, in order of delivery, so a test can compare the whole sequence
// at once.
struct RecordingListener : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
} // namespace

TEST (GuiStateMessages, AToggleSendsItsOnOrOffStateWithThePrefix)
{
    juce::ToggleButton toggle;
    juce::ActionBroadcaster broadcaster;
    RecordingListener listener;
    broadcaster.addActionListener (&listener);

    // The toggle is set without notification, so only the explicit send below produces a message.
    // The expected list shows which state is sent: with the toggle on, the second state argument;
    // with it off, the third.
    toggle.setToggleState (true, juce::dontSendNotification);
    KRGuiMessages::sendGuiStateChangeMessage (toggle, KRBaseGuiStates::MidiMapping, KRBaseGuiStates::Default, broadcaster);
    toggle.setToggleState (false, juce::dontSendNotification);
    KRGuiMessages::sendGuiStateChangeMessage (toggle, KRBaseGuiStates::MacroMasterMapping, KRBaseGuiStates::MacroHeader,
                                              broadcaster);

    testsupport::deliverPending();
    broadcaster.removeActionListener (&listener);

    EXPECT_EQ (listener.messages, juce::StringArray ({ "Gui_State_MidiMapping", "Gui_State_MacroHeader" }));
    EXPECT_EQ (KRBaseGuiStates::MacroMapping, juce::Identifier ("MacroMapping"));
}

TEST (GuiStateMessages, TheStateIsTheTextAfterThePrefixWhateverThePrefixsLetterCase)
{
    struct Case
    {
        const char* message;
        const char* state; // nullptr: no GUI-state message
    };

    // A prefix with nothing after it, a truncated prefix and an unrelated message all give no
    // state. Only the prefix's letter case is ignored.
    const Case cases[] {
        { "Gui_State_MidiMapping", "MidiMapping" },
        { "GUI_STATE_MacroHeader", "MacroHeader" },
        { "gui_state_midimapping", "midimapping" }, // kept as sent: none of the five
        { "Gui_State_", nullptr },
        { "Gui_Stat", nullptr },
        { "Preset_Changed", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        const auto state = KRGuiMessages::stateFromMessage (c.message);
        ASSERT_EQ (state.has_value(), c.state != nullptr);

        if (state.has_value())
        {
            EXPECT_EQ (state->toString(), juce::String (c.state));
        }
    }

    // Identifiers compare by exact text, so a lower-case remainder yields a state that matches
    // none of the known ones.
    EXPECT_NE (*KRGuiMessages::stateFromMessage ("Gui_State_midimapping"), KRBaseGuiStates::MidiMapping);
}
