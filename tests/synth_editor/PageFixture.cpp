/*
 * Implements PageFixture's helpers and the page factory the display-page tests use. layOut places
 * a page as the main panel does, and setParameter pushes a value through both the host parameter
 * and the value-tree state. waitForParameter and engineValue read the result back from the
 * processor and from its engine.
 */
#include "PageFixture.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "synth_editor/LCDAmpComp.h"
#include "synth_editor/LCDFilterComp.h"
#include "synth_editor/LCDLfoComp.h"
#include "synth_editor/LCDOscComp.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

namespace displaytest
{
PageFixture::~PageFixture()
{
    // Runs after every page a test made has been destroyed, so the mapping manager's singleton is
    // deleted only once no page uses it.
    ExtendedCompMappingManager::deleteInstanceIfUnused();
}

void PageFixture::layOut (LCDDisplayComp& page, float scale)
{
    page.designArea = canvas;
    page.displayArea = canvas.withSize (canvas.getWidth() * scale, canvas.getHeight() * scale);
    // The bounds are the display rectangle rounded out, moved to the origin and scaled: 1100 by
    // 186 at 1x becomes 2200 by 372 at 2x.
    page.setBounds (displayOnCanvas.getSmallestIntegerContainer().withPosition (0, 0) * scale);
    // Called directly so the children are placed again even when setBounds kept the size and so
    // did not call resized.
    page.resized();
    page.setVisible (true);
}

void PageFixture::setParameter (const juce::String& id, float newValue)
{
    auto* parameter = processor.parametersById.at (id);
    // The host parameter takes a normalised value, while the value tree takes the value in the
    // parameter's own range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    processor.valueTreeState->getParameterAsValue (id).setValue (newValue);
}

bool PageFixture::waitForParameter (const juce::String& id, float expected)
{
    return pumpUntil ([&] { return juce::approximatelyEqual (processor.getFloatValue (id), expected); }, 2000);
}

float PageFixture::engineValue (const juce::String& id) const
{
    const auto index = processor.parameterMap.indexOf (id);
    const auto& record = processor.parameterMap.parameterRanges.at (static_cast<size_t> (index));
    return processor.engine->getParamByIndex (record.engineIndex).value;
}

std::unique_ptr<LCDDisplayComp> makePage (const juce::String& name, AnalogPluginProcessor& processor)
{
    // Chooses the page class by name prefix; any other name, "Master" included, builds the vibrato
    // and unison page.
    if (name.startsWith ("Amp")) return std::make_unique<LCDAmpComp> (name, processor);
    if (name.startsWith ("Filter")) return std::make_unique<LCDFilterComp> (name, processor);
    if (name.startsWith ("Osc")) return std::make_unique<LCDOscComp> (name, processor);
    if (name.startsWith ("LFO")) return std::make_unique<LCDLfoComp> (name, processor);
    return std::make_unique<LCDVibratoUnisonComp> (name, processor);
}

void pick (juce::ComboBox& box, int id)
{
    box.setSelectedId (id, juce::sendNotificationSync);
}
}
