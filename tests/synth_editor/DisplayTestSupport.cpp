#include "DisplayTestSupport.h"

namespace displaytest
{
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

void dragMouse (juce::Component& component, juce::Point<float> downAt, std::initializer_list<juce::Point<float>> dragTo)
{
    component.mouseDown (testsupport::mouseEventAt (component, downAt));

    auto last = downAt;
    for (auto point : dragTo)
    {
        component.mouseDrag (testsupport::mouseDragEvent (component, downAt, point));
        last = point;
    }

    component.mouseUp (testsupport::mouseDragEvent (component, downAt, last));
}

juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot (component.getLocalBounds()).getPixelAt (x, y);
}

ResourcesFixture::ResourcesFixture (bool withSkin)
{
    if (withSkin)
        juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images").createSymbolicLink (root().getChildFile ("Images"), true);
}

ResourcesFixture::~ResourcesFixture()
{
    root().getChildFile ("Images").deleteFile(); // the link only, when it is one
}
}
