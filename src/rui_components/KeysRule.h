#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

/** The program's one rule for the keys, kept over each of its windows: a
    control takes the keys only where it shows that it holds them.

    Those that do are the text fields, with their caret and frame (a label
    the player types into opens one), and what is let hold them with
    `letHold`: a control with a mark of its own (the number boxes and the
    preset table frame themselves) or a face where the keys change nothing
    (the main panel). The window itself may hold them too.

    Every other component never takes them: buttons and toggles, where
    Return would press again what the player has just pressed, unseen (the
    favourite star would rewrite the favourites); drop-down boxes and lists,
    where an arrow key would choose another entry; scrolling views, sliders,
    labels (until they open their text field) and pictures. A click on one
    leaves the keys where they were;
    when nothing holds them, the framework hands them to the first component
    in its focus order that may hold them.

    The rule switches a component's wish for the keys off as it joins the
    window, never on, so the framework hands them to none of the others.
    One that wishes for them again by itself later (a label made editable,
    which then wishes for the keys, though only its text field shows them)
    loses them, and the wish, as soon as it gets them: the framework tells of
    a new holder once the message loop runs, before the next key. So does a
    component that may hold them but lies out of sight (outside its
    parents, as a closed panel's list is kept): the framework's focus order
    counts it as showing.

    Message thread only. */
class KeysRule final : private juce::ComponentListener,
                       private juce::FocusChangeListener
{
public:
    /** Keeps the rule over `window` and every component inside it, now and
        as components are added, for as long as `window` lives. `window`
        itself may hold the keys. Once per window; a second call changes
        nothing. */
    static void keepOver (juce::Component& window);

    /** True when `component` may hold the keys: a text field that can be
        typed into, or a component let hold them. */
    static bool mayHoldTheKeys (const juce::Component& component);

    /** Lets `component` hold the keys: a control that shows while it holds
        them by a mark it draws itself, or a face (a panel's background)
        whose keys change nothing the player could miss. */
    static void letHold (juce::Component& component);

private:
    explicit KeysRule (juce::Component& window);
    ~KeysRule() override;

    void follow (juce::Component& component);
    void componentChildrenChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& window;
    std::unordered_set<juce::Component*> followed;

    JUCE_DECLARE_NON_COPYABLE (KeysRule)
};
