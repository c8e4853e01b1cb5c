#include "DisplayTestSupport.h"

namespace displaytest
{
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> downAt, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, downAt, now, 1, dragged };
}

void dragMouse (juce::Component& component, juce::Point<float> downAt, std::initializer_list<juce::Point<float>> dragTo)
{
    component.mouseDown (mouseEvent (component, downAt, downAt));

    auto last = downAt;
    for (auto point : dragTo)
    {
        component.mouseDrag (mouseEvent (component, point, downAt, true));
        last = point;
    }

    component.mouseUp (mouseEvent (component, last, downAt, last != downAt));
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
