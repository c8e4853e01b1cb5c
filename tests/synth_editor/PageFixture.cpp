#include "PageFixture.h"

namespace displaytest
{
void PageFixture::layOut (LCDDisplayComp& page, float scale)
{
    page.designArea = canvas;
    page.displayArea = canvas.withSize (canvas.getWidth() * scale, canvas.getHeight() * scale);
    page.setBounds (displayOnCanvas.getSmallestIntegerContainer().withPosition (0, 0) * scale);
    page.resized();
    page.setVisible (true);
}

void PageFixture::setParameter (const juce::String& id, float newValue)
{
    auto* parameter = processor.parametersById.at (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    processor.valueTreeState->getParameterAsValue (id).setValue (newValue);
}

bool PageFixture::waitForParameter (const juce::String& id, float expected)
{
    return pumpUntil ([&] { return juce::approximatelyEqual (processor.getFloatValue (id), expected); }, 2000);
}

void pick (juce::ComboBox& box, int id)
{
    box.setSelectedId (id, juce::sendNotificationSync);
}
}
