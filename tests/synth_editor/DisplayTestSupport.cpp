#include "DisplayTestSupport.h"

namespace displaytest
{
bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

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
}

#include "platform/LinuxFolders.h"
#include "plugincore/processor/PluginUtilis.h"

namespace displaytest
{
ResourcesFixture::ResourcesFixture (bool withSkin)
{
    auto& locator = PluginUtilis::Singleton::getInstance();
    locator.companyFolder = "Halvorn";
    locator.productFolder = "Velmora";

    root().deleteRecursively();
    root().createDirectory();

    if (withSkin)
        juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images").createSymbolicLink (root().getChildFile ("Images"), true);
}

ResourcesFixture::~ResourcesFixture()
{
    root().getChildFile ("Images").deleteFile(); // the link only, when it is one
    root().deleteRecursively();
}

juce::File ResourcesFixture::root() const
{
    // The test main points the shared documents folder into a scratch folder.
    return platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources");
}

void ResourcesFixture::writePicture (const juce::String& relativePath, int width, int height, juce::Colour colour) const
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), colour);

    const auto file = root().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
}
}
