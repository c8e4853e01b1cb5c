/*
 * Implements PanelFixture: it builds a processor with the pending default preset cleared, builds
 * the main panel on it, and waits until the panel has finished loading before any test runs. Its
 * helpers look controls up by parameter or by layout name, press them, set parameters and find the
 * one visible page. The actions deliver pending messages before they return.
 */
#include "PanelFixture.h"

#include "support/MouseEvents.h"
#include "synth_editor/LCDDisplayComp.h"

namespace displaytest
{
namespace
{
std::unique_ptr<AnalogPluginProcessor> processorWithItsFirstSound()
{
    auto made = createAnalogPluginProcessor();
    // Clearing the name keeps the processor's initial sound, which the default preset would
    // otherwise replace at the first pass of the message loop.
    made->pendingDefaultPresetName = {};
    return made;
}
} // namespace

PanelFixture::PanelFixture()
    : owner (processorWithItsFirstSound()),
      processor (*owner),
      panel (std::make_unique<VelmoraMainComponent> (processor))
{
    panel->setBounds (panelSize);
    // Loading must be over before the pending messages are delivered and the test starts.
    pumpUntil ([this] { return ! panel->isStillLoading(); }, 30000);
    deliverPending();
}

PanelFixture::~PanelFixture()
{
    // The panel goes first, and its last messages are delivered while the processor it uses is
    // still alive.
    panel.reset();
    deliverPending();
}

ResizableImageComponent& PanelFixture::control (const juce::String& id) const
{
    const auto found = panel->sliderMap.find (id);

    if (found == panel->sliderMap.end())
        throw std::out_of_range (id.toStdString());

    return *found->second;
}

ResizableImageComponent* PanelFixture::controlNamed (const juce::String& name) const
{
    for (auto* c : panel->allControls)
        if (c->controlName == name)
            return c;

    return nullptr;
}

void PanelFixture::press (ResizableImageComponent& c)
{
    const auto centre = c.getLocalBounds().getCentre().toFloat();
    c.mouseDown (testsupport::mouseEventAt (c, centre));
    deliverPending();
}

void PanelFixture::setParameter (const juce::String& id, float newValue)
{
    auto* parameter = processor.parametersById.at (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    processor.valueTreeState->getParameterAsValue (id).setValue (newValue);
    deliverPending();
}

LCDDisplayComp* PanelFixture::visiblePage() const
{
    LCDDisplayComp* shown = nullptr;

    for (auto* page : panel->pageList)
    {
        if (! page->isVisible())
            continue;

        // A second visible page means that no single page shows, so the result is null.
        if (shown != nullptr)
            return nullptr;

        shown = page;
    }

    return shown;
}
} // namespace displaytest
