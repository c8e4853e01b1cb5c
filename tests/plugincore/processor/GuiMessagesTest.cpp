/*
 * Checks that KRGuiMessages::sendGuiStateChangeMessage broadcasts "Gui_State_" followed by the
 * first state's name when the toggle is on, and by the second state's name when it is off.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugincore/processor/BaseGuiStates.h"
#include "plugincore/processor/GuiMessages.h"

namespace
{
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

    // dontSendNotification keeps the toggle's own click machinery out of it, so only the explicit
    // sends produce messages.
    toggle.setToggleState (true, juce::dontSendNotification);
    KRGuiMessages::sendGuiStateChangeMessage (toggle, KRBaseGuiStates::MidiMapping, KRBaseGuiStates::Default, broadcaster);
    toggle.setToggleState (false, juce::dontSendNotification);
    KRGuiMessages::sendGuiStateChangeMessage (toggle, KRBaseGuiStates::MacroMasterMapping, KRBaseGuiStates::MacroHeader,
                                              broadcaster);

    // ActionBroadcaster delivers through the message queue, so the loop must run before the
    // listener has anything to show.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    broadcaster.removeActionListener (&listener);

    EXPECT_EQ (listener.messages, juce::StringArray ({ "Gui_State_MidiMapping", "Gui_State_MacroHeader" }));
    EXPECT_EQ (KRBaseGuiStates::MacroMapping, juce::Identifier ("MacroMapping"));
}
