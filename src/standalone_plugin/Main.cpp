#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/QuitSignals.h"
#include "VelmoraVersion.h"

namespace
{
/** The application window until the host and editor exist: a plain panel that
    says which program and version is running. */
class PlaceholderWindow final : public juce::DocumentWindow
{
public:
    PlaceholderWindow()
        : DocumentWindow (VELMORA_PRODUCT_NAME,
                          juce::Colours::black,
                          DocumentWindow::closeButton | DocumentWindow::minimiseButton)
    {
        setUsingNativeTitleBar (false);

        auto label = std::make_unique<juce::Label> ("version",
                                                    juce::String (VELMORA_PRODUCT_NAME " ") + VELMORA_VERSION_STRING);
        label->setJustificationType (juce::Justification::centred);
        label->setSize (480, 240);
        setContentOwned (label.release(), true);

        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};
}

class KRStandaloneFilterApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return VELMORA_PRODUCT_NAME; }
    const juce::String getApplicationVersion() override { return VELMORA_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override          { return false; }

    void initialise (const juce::String&) override
    {
        platform::routeQuitSignalsToMessageThread ([this] { systemRequestedQuit(); });
        window = std::make_unique<PlaceholderWindow>();
    }

    void shutdown() override
    {
        window = nullptr;
        platform::stopRoutingQuitSignals();
    }

    void systemRequestedQuit() override
    {
        quit();
    }

private:
    std::unique_ptr<PlaceholderWindow> window;
};

START_JUCE_APPLICATION (KRStandaloneFilterApp)
