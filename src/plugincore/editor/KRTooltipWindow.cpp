/*
 * Drives value tooltips from the global mouse events a tooltip window receives. Each handler finds
 * the skinned control under the mouse, looks up its parameter's tooltip record and value through
 * the shared data, and writes the resulting text into the control's own tooltip client. A press,
 * drag or wheel turn shows the box at once, at a position fixed for the whole gesture. A timer,
 * restarted by each display, keeps comparing the text with the parameter and redraws a visible box
 * when the text changes. Entering and leaving a control also set and clear the status bar's helper
 * line.
 */
#include "plugincore/editor/KRTooltipWindow.h"

#include "plugincore/editor/MacroHeldValue.h"
#include "plugincore/editor/ToolTipSharedData.h"
#include "plugincore/editor/TooltipValueText.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/StatusBar.h"

namespace KRPluginCore
{
namespace
{
/** Where a skinned control keeps its tooltip: on the toggle button of a
    switch, on the slider of anything else; null for any other component. */
juce::SettableTooltipClient* tooltipClientOf (juce::Component& control)
{
    // A switch keeps its tooltip on its inner toggle button, so that type is checked before the
    // general skinned type.
    if (auto* button = dynamic_cast<ResizableImageButtonComp*> (&control))
        return &button->innerButton;

    if (auto* skinned = dynamic_cast<ResizableImageComponent*> (&control))
        return dynamic_cast<juce::SettableTooltipClient*> (skinned->getOwnedComponent());

    return nullptr;
}
} // namespace

KRTooltipWindow::KRTooltipWindow (juce::Component* parent, int delayMs, ToolTipSharedData& data)
    : juce::TooltipWindow (parent, delayMs),
      sharedData (&data)
{
    // Not opaque, so the rounded corners show what lies behind; taking no clicks keeps the box
    // from taking the mouse from the control under it.
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setLookAndFeel (&tooltipLookAndFeel);
}

KRTooltipWindow::~KRTooltipWindow()
{
    // Detaches the member look-and-feel here, because the members are destroyed only after this
    // body runs.
    setLookAndFeel (nullptr);
}

juce::Component* KRTooltipWindow::controlUnderMouse()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();

    // Touch sources get no value tips.
    if (source.isTouch())
        return nullptr;

    auto* under = source.getComponentUnderMouse();
    // The component under the mouse is the inner slider or button; its parent is the skinned
    // control whose ID keys the shared tables.
    return under != nullptr ? under->getParentComponent() : nullptr;
}

std::optional<KRTooltipWindow::ValueTip> KRTooltipWindow::valueTipOf (juce::Component& control) const
{
    const auto key = control.getComponentID();
    const auto record = sharedData->parameterToolTips.find (key);

    // Only a record flagged to show a value produces a tip.
    if (record == sharedData->parameterToolTips.end() || ! record->second->showValue)
        return std::nullopt;

    const auto& parameters = sharedData->processor.parametersById;
    const auto parameter = parameters.find (key);
    auto* client = tooltipClientOf (control);

    if (parameter == parameters.end() || parameter->second == nullptr || client == nullptr)
        return std::nullopt;

    // A control moved away from the point a macro holds its parameter at
    // shows the macro's value: the processor puts the parameter back there.
    const auto entry = sharedData->toolTipTable.find (key);
    // Missing component data falls back to a default-constructed record; the value passed is
    // normalised, either the one a macro holds or the parameter's own.
    const auto text = TooltipValueText::textFor (*record->second,
                                                 entry != sharedData->toolTipTable.end() ? entry->second
                                                                                         : ToolTipComponentData(),
                                                 MacroHeldValue::settled (sharedData->processor, key, *parameter->second));
    return ValueTip { text, client };
}

void KRTooltipWindow::displayTooltipString (bool showNow)
{
    auto* control = controlUnderMouse();
    const auto tip = control != nullptr ? valueTipOf (*control) : std::nullopt;

    if (! tip.has_value())
        return;

    // The position is taken once per visit to a control, so a drag keeps the box where it began
    // instead of following the pointer.
    if (tipPosition.isOrigin())
        tipPosition = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();

    // With the text set on the client, the framework's hover delay shows the same text when
    // showNow is false.
    tip->client->setTooltip (tip->text);

    if (showNow)
    {
        displayTip (tipPosition.roundToInt(), tip->text);
        shownByGesture = true;
    }

    // Every call restarts the follower, which then runs until the mouse is on no control with a
    // value tip.
    valueFollower.startTimer (followIntervalMs);
}

void KRTooltipWindow::followValue()
{
    auto* control = controlUnderMouse();
    const auto tip = control != nullptr ? valueTipOf (*control) : std::nullopt;

    if (! tip.has_value())
    {
        valueFollower.stopTimer();
        return;
    }

    // Unchanged text leaves the tooltip and the box alone, so nothing is redrawn on every tick.
    if (tip->client->getTooltip() == tip->text)
        return;

    tip->client->setTooltip (tip->text);

    // A shown box keeps the text it was shown with (the framework's hover box
    // too, while the mouse rests where it last pressed): show the new one.
    if (isVisible())
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        displayTip ((shownByGesture ? tipPosition : mouse).roundToInt(), tip->text);
    }
}

void KRTooltipWindow::mouseEnter (const juce::MouseEvent&)
{
    displayTooltipString (false);

    auto* control = controlUnderMouse();

    if (control == nullptr || sharedData->statusBar == nullptr)
        return;

    const auto entry = sharedData->toolTipTable.find (control->getComponentID());

    // The helper line changes only for an entry with a name and a description; otherwise it keeps
    // what it showed.
    if (entry != sharedData->toolTipTable.end() && entry->second.name.isNotEmpty() && entry->second.hasDescription)
        sharedData->statusBar->helperLabel.setText (entry->second.description, juce::dontSendNotification);
}

void KRTooltipWindow::mouseExit (const juce::MouseEvent&)
{
    // Back at the origin, the next value text takes a fresh position in displayTooltipString.
    tipPosition = {};
    shownByGesture = false;
    hideTip();

    if (sharedData->statusBar != nullptr)
        sharedData->statusBar->helperLabel.setText ({}, juce::dontSendNotification);
}

void KRTooltipWindow::mouseDown (const juce::MouseEvent&) { displayTooltipString (true); }
void KRTooltipWindow::mouseDrag (const juce::MouseEvent&) { displayTooltipString (true); }

void KRTooltipWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    displayTooltipString (true);
}
} // namespace KRPluginCore
