#include "rui_components/KeysRule.h"

namespace
{
const juce::Identifier keptProperty { "keysRuleKept" };
const juce::Identifier heldProperty { "keysMayBeHeld" };

/** True when some of `component` lies within every one of its parents up to
    `window`, so the player can see it there. */
bool inSight (const juce::Component& component, const juce::Component& window)
{
    auto area = component.getLocalBounds();

    for (auto* c = &component; c != &window && c->getParentComponent() != nullptr; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();
        area = area.getIntersection (component.getLocalArea (parent, parent->getLocalBounds()));
    }

    return ! area.isEmpty();
}
}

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
    : window (w)
{
    follow (window);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeysRule::~KeysRule()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    for (auto* component : followed)
        component->removeComponentListener (this);
}

void KeysRule::follow (juce::Component& component)
{
    if (! followed.insert (&component).second)
        return;

    component.addComponentListener (this);

    if (&component != &window && ! mayHoldTheKeys (component))
        component.setWantsKeyboardFocus (false);

    for (auto* child : component.getChildren())
        follow (*child);
}

void KeysRule::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || focused == &window || ! followed.count (focused))
        return;

    if (! mayHoldTheKeys (*focused))
        focused->setWantsKeyboardFocus (false);
    else if (inSight (*focused, window))
        return;

    focused->giveAwayKeyboardFocus();
}

void KeysRule::componentChildrenChanged (juce::Component& component)
{
    for (auto* child : component.getChildren())
        follow (*child);
}

void KeysRule::componentBeingDeleted (juce::Component& component)
{
    followed.erase (&component);

    if (&component == &window)
    {
        component.removeComponentListener (this);
        delete this;
    }
}
