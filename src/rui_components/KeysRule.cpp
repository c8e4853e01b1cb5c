#include "rui_components/KeysRule.h"

namespace
{
const juce::Identifier keptProperty { "keysRuleKept" };
const juce::Identifier heldProperty { "keysMayBeHeld" };

/** The part of `component` that lies within every one of its parents up to
    `window`, in its own coordinates. */
juce::Rectangle<int> areaWithinParents (const juce::Component& component, const juce::Component& window)
{
    auto area = component.getLocalBounds();

    for (auto* c = &component; c != &window && c->getParentComponent() != nullptr; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();
        area = area.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));
    }

    return area;
}

/** True when `above` is drawn over `below` (neither holds the other): its
    window is another, found first on the desktop, or it comes later among
    the children of the nearest parent they share. */
bool drawnOver (const juce::Component& above, const juce::Component& below)
{
    if (above.getTopLevelComponent() != below.getTopLevelComponent())
        return true;

    auto* branch = &above;
    while (branch->getParentComponent() != nullptr && ! branch->getParentComponent()->isParentOf (&below))
        branch = branch->getParentComponent();

    auto* shared = branch->getParentComponent();
    if (shared == nullptr)
        return false;

    auto* belowBranch = &below;
    while (belowBranch->getParentComponent() != shared)
        belowBranch = belowBranch->getParentComponent();

    return shared->getIndexOfChildComponent (branch) > shared->getIndexOfChildComponent (belowBranch);
}

/** True when the player can see `component`: some of it lies within all its
    parents, and the middle of that part is not under another view (a page,
    a panel, a cover, another of the program's windows). The framework's
    focus order counts a component as showing in both cases. */
bool inSight (const juce::Component& component, const juce::Component& window)
{
    const auto area = areaWithinParents (component, window);

    if (area.isEmpty())
        return false;

    auto* found = juce::Desktop::getInstance().findComponentAt (component.localPointToGlobal (area.getCentre()));

    return found == nullptr || found == &component || component.isParentOf (found) || found->isParentOf (&component)
        || ! drawnOver (*found, component);
}

bool isTab (const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::tabKey && ! key.getModifiers().isCommandDown()
        && ! key.getModifiers().isAltDown();
}
}

struct KeysRule::KeyWatch final : juce::KeyListener
{
    explicit KeyWatch (KeysRule& r) : rule (r) {}

    bool keyPressed (const juce::KeyPress& key, juce::Component* target) override;

    KeysRule& rule;
};

void KeysRule::keepOver (juce::Component& window)
{
    if (window.getProperties().contains (keptProperty))
        return;

    window.getProperties().set (keptProperty, true);
    new KeysRule (window); // deletes itself with the window
}

bool KeysRule::mayHoldTheKeys (const juce::Component& component)
{
    if (auto* field = dynamic_cast<const juce::TextEditor*> (&component))
        return ! field->isReadOnly();

    return component.getProperties().contains (heldProperty);
}

void KeysRule::letHold (juce::Component& component)
{
    component.getProperties().set (heldProperty, true);
}

KeysRule::KeysRule (juce::Component& w)
    : window (w),
      keyWatch (std::make_unique<KeyWatch> (*this))
{
    follow (window);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // A window taken in because something in it got the keys (see
    // `globalFocusChanged`): that holder is judged now.
    globalFocusChanged (juce::Component::getCurrentlyFocusedComponent());
}

KeysRule::~KeysRule()
{
    cancelPendingUpdate();
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    for (auto* component : followed)
    {
        component->removeComponentListener (this);
        component->removeKeyListener (keyWatch.get());
    }
}

void KeysRule::follow (juce::Component& component)
{
    if (! followed.insert (&component).second)
        return;

    component.addComponentListener (this);
    component.addKeyListener (keyWatch.get());

    if (&component != &window && ! mayHoldTheKeys (component))
        component.setWantsKeyboardFocus (false);

    for (auto* child : component.getChildren())
        follow (*child);
}

bool KeysRule::keepsOutOfSight (juce::Component& focused)
{
    if (&focused == &window || ! followed.count (&focused))
        return false;

    if (! mayHoldTheKeys (focused))
        focused.setWantsKeyboardFocus (false);
    else if (inSight (focused, window))
        return false;

    focused.giveAwayKeyboardFocus();
    return true;
}

void KeysRule::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr)
        return;

    // Every window of the program keeps the rule, also one whose maker did
    // not ask for it: it is taken in as soon as anything in it gets the keys.
    if (! followed.count (focused))
    {
        keepOver (*focused->getTopLevelComponent());
        return;
    }

    keepsOutOfSight (*focused);
}

bool KeysRule::KeyWatch::keyPressed (const juce::KeyPress& key, juce::Component* target)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || ! rule.followed.count (focused))
        return false;

    // The holder is asked first: keys that reach one the player cannot see
    // (a view came over it since it got them) change nothing there. A Tab
    // goes on to the next control in sight.
    if (target == focused && rule.keepsOutOfSight (*focused))
    {
        if (isTab (key))
            rule.moveOn (*focused, ! key.getModifiers().isShiftDown());

        return true;
    }

    // The window is asked last, when nothing used the key: a Tab the
    // framework would hand to the next control in its focus order, seen or not.
    if (target == &rule.window && focused != &rule.window && isTab (key))
    {
        rule.moveOn (*focused, ! key.getModifiers().isShiftDown());
        return true;
    }

    return false;
}

void KeysRule::moveOn (juce::Component& from, bool forwards)
{
    juce::Component::SafePointer<juce::Component> start (&from);
    auto* current = &from;

    for (size_t steps = 0; steps <= followed.size(); ++steps)
    {
        // The framework's own step, from a component that may no longer
        // hold the keys: it moves them to the next that may.
        current->moveKeyboardFocusToSibling (forwards);
        auto* next = juce::Component::getCurrentlyFocusedComponent();

        if (next == nullptr || next == current || next == start.getComponent() || ! followed.count (next))
            break;

        if (! keepsOutOfSight (*next))
            return;

        current = next;
    }

    if (auto* holder = juce::Component::getCurrentlyFocusedComponent(); holder != nullptr && followed.count (holder))
        keepsOutOfSight (*holder);
}

void KeysRule::handleAsyncUpdate()
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        keepsOutOfSight (*focused);
}

void KeysRule::componentChildrenChanged (juce::Component& component)
{
    for (auto* child : component.getChildren())
        follow (*child);

    triggerAsyncUpdate();
}

void KeysRule::componentVisibilityChanged (juce::Component&)
{
    triggerAsyncUpdate();
}

void KeysRule::componentMovedOrResized (juce::Component&, bool, bool)
{
    triggerAsyncUpdate();
}

void KeysRule::componentBroughtToFront (juce::Component&)
{
    triggerAsyncUpdate();
}

void KeysRule::componentBeingDeleted (juce::Component& component)
{
    followed.erase (&component);
    component.removeKeyListener (keyWatch.get());

    if (&component == &window)
    {
        component.removeComponentListener (this);
        delete this;
    }
}
