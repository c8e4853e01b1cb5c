/*
 * Hosts the slope, legato and free-run switches in a row above the envelope drawing, and passes
 * clicks and drawing edits on to its own listeners as 0 or 1, or as a copy of the drawing's data.
 * Each row widget carries its rectangle in design pixels, and resized scales those rectangles by
 * rowScale. showSlope sets both slope switches and the drawing's curve together; clicks reach it
 * through buttonClicked, while pages call it directly and no report goes out.
 */
#include "synth_editor/NewAdsrComp.h"

#include <cmath>

namespace
{
// Stores the widget's rectangle in design pixels; resized scales it later through setFloatBounds.
template <typename Widget>
std::shared_ptr<Widget> makeRowWidget (const juce::String& text, juce::Rectangle<int> bounds)
{
    auto widget = std::make_shared<Widget> (text);
    widget->designBounds = bounds;
    return widget;
}
} // namespace

NewAdsrComponent::NewAdsrComponent()
    : slopeLabel (makeRowWidget<LCDDisplayLabel> ("Slope", { 4, 4, 60, 24 })),
      linButton (makeRowWidget<LCDDisplayButton> ("LIN", { 64, 6, 30, 20 })),
      expButton (makeRowWidget<LCDDisplayButton> ("EXP", { 94, 6, 30, 20 })),
      legatoButton (makeRowWidget<LCDDisplayButton> ({}, { 176, 8, 14, 14 })),
      legatoLabel (makeRowWidget<LCDDisplayLabel> ("Legato", { 188, 4, 70, 24 })),
      freeButton (makeRowWidget<LCDDisplayButton> ({}, { 266, 8, 14, 14 })),
      freeLabel (makeRowWidget<LCDDisplayLabel> ("Free", { 278, 4, 60, 24 }))
{
    setLookAndFeel (&lcdLookAndFeel);

    addAndMakeVisible (envelope);
    for (auto* widget : rowWidgets())
        addAndMakeVisible (widget);

    linButton->button.setRadioGroupId (slopeRadioGroup);
    expButton->button.setRadioGroupId (slopeRadioGroup);
    // Starts on EXP, matching the initial exponentialSlope of 1.
    expButton->button.setToggleState (true, juce::dontSendNotification);

    for (auto* button : { linButton.get(), expButton.get(), legatoButton.get(), freeButton.get() })
        button->button.addListener (this);

    // Edits to the drawing arrive in onEnvelopDataChange, which passes them on.
    envelope.addListener (this);
}

NewAdsrComponent::~NewAdsrComponent()
{
    envelope.removeListener (this);
    for (auto* button : { linButton.get(), expButton.get(), legatoButton.get(), freeButton.get() })
        button->button.removeListener (this);
    // Cleared while lcdLookAndFeel still exists: as the last member it is destroyed first, and it
    // must no longer be in use by then.
    setLookAndFeel (nullptr);
}

std::vector<LCDDisplayChildComp*> NewAdsrComponent::rowWidgets() const
{
    return { slopeLabel.get(), linButton.get(), expButton.get(), legatoButton.get(),
             legatoLabel.get(), freeButton.get(), freeLabel.get() };
}

void NewAdsrComponent::addListener (Listener* listener)
{
    // A repeated add is ignored, so each listener hears each change once.
    if (listener != nullptr && ! listeners.contains (listener))
        listeners.add (listener);
}

void NewAdsrComponent::showSlope (bool exponential)
{
    exponentialSlope = exponential ? 1 : 0;
    // Set without notification, so showSlope never re-enters buttonClicked.
    expButton->button.setToggleState (exponential, juce::dontSendNotification);
    linButton->button.setToggleState (! exponential, juce::dontSendNotification);
    envelope.curved = exponential;
    envelope.repaint();
}

void NewAdsrComponent::resized()
{
    for (auto* widget : rowWidgets())
        widget->setFloatBounds (1.0f, 1.0f, rowScale.x, rowScale.y);

    // The drawing starts below the row at every scale (35 pixels at the design
    // size): a row drawn over it would take the clicks meant for its handles.
    const auto top = static_cast<int> (std::ceil (rowHeight * rowScale.y));
    envelope.setBounds (0, top, getWidth(), getHeight() - top);
}

void NewAdsrComponent::buttonClicked (juce::Button* button)
{
    // A listener may delete this editor; callChecked then stops before it calls the rest.
    juce::Component::BailOutChecker checker (this);
    const bool on = button->getToggleState();

    if (button == &linButton->button || button == &expButton->button)
    {
        if (! on)
            return; // the partner switched off by the radio group

        // Only the switch that turned on gets here, so a click on LIN reports 0 once, and EXP
        // going off reports nothing.
        const bool exponential = button == &expButton->button;
        showSlope (exponential);
        listeners.callChecked (checker, [exponential] (Listener& l) { l.onEnvelopSlopeChange (exponential ? 1 : 0); });
    }
    else if (button == &legatoButton->button)
    {
        // Legato and free report the switch's new state, 1 on and 0 off.
        listeners.callChecked (checker, [on] (Listener& l) { l.onEnvelopLegatoStateChange (on ? 1 : 0); });
    }
    else if (button == &freeButton->button)
    {
        listeners.callChecked (checker, [on] (Listener& l) { l.onEnvelopFreeStateChange (on ? 1 : 0); });
    }
}

void NewAdsrComponent::onEnvelopDataChange (EnvelopComp* editor)
{
    if (editor != &envelope)
        return;

    // A copy: a listener that writes the drawing's data back during the calls does not change what
    // later listeners receive.
    const auto data = envelope.envelopData;
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&data] (Listener& l) { l.onEnvelopDataChange (data); });
}
