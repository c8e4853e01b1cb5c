#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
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
    parents, as a closed panel's list is kept) or under another view (the
    preset browser page over the panel, a panel over the display, another
    of the program's windows over this one, as the splash or a dialog): the
    framework's focus order counts it as showing. A view that comes over
    the holder takes the keys from it once the message loop runs, and a
    key that reaches it before then changes nothing; Tab passes over the
    controls out of sight to the next one in sight.

    Every window of the program keeps the rule: one whose maker did not
    ask for it with `keepOver` is taken in as soon as anything in it gets
    the keys.

    Message thread only. */
class KeysRule final : private juce::ComponentListener,
                       private juce::FocusChangeListener,
                       private juce::AsyncUpdater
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

    /** Takes the keys from `focused` when it may not hold them or lies out
        of sight; true when it did. Not the window's own. */
    bool keepsOutOfSight (juce::Component& focused);

    /** The framework's Tab from `from`, on past every control out of sight. */
    void moveOn (juce::Component& from, bool forwards);

    void componentChildrenChanged (juce::Component& component) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;
    void componentBroughtToFront (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void globalFocusChanged (juce::Component* focused) override;
    void handleAsyncUpdate() override;

    /** Hears the keys that reach every followed component, before the
        component does (in the source file: the X headers, which some users
        of this header include first, name a macro as the framework's key). */
    struct KeyWatch;

    juce::Component& window;
    std::unique_ptr<KeyWatch> keyWatch;
    std::unordered_set<juce::Component*> followed;

    JUCE_DECLARE_NON_COPYABLE (KeysRule)
};
