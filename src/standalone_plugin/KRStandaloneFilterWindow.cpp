#include "standalone_plugin/KRStandaloneFilterWindow.h"

#include "platform/WindowChrome.h"
#include "rui_components/KeysRule.h"
#include "standalone_plugin/EditorDefaultSize.h"
#include "standalone_plugin/SettingsKeys.h"
#include "standalone_plugin/StartPosition.h"

namespace keys = standalone::settingskeys;

KRStandaloneFilterWindow::KRStandaloneFilterWindow (const juce::String& title,
                                                    juce::Colour backgroundColour,
                                                    juce::PropertySet* settings,
                                                    bool takeOwnershipOfSettings,
                                                    const juce::String& preferredDefaultDeviceName,
                                                    const juce::Array<PluginInOuts>& channelConfigurations,
                                                    KRStandalonePluginHolder::Services services)
    : DocumentWindow (title, backgroundColour,
                      DocumentWindow::minimiseButton | DocumentWindow::maximiseButton | DocumentWindow::closeButton,
                      true)
{
    setLookAndFeel (&lookAndFeel);
    setConstrainer (&decoratorConstrainer);
    setTitleBarHeight (KRStandaloneWindowLookAndFeel::titleBarHeight);
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::maximiseButton | DocumentWindow::closeButton,
                                true);
    setOpaque (false);
    KeysRule::keepOver (*this);

    pluginHolder = std::make_unique<KRStandalonePluginHolder> (settings, takeOwnershipOfSettings,
                                                               preferredDefaultDeviceName,
                                                               channelConfigurations,
                                                               std::move (services));

    auto* content = new MainContentComponent (*pluginHolder->getProcessor());
    content->getNotice().referTo (pluginHolder->getAudioDeviceNotice());
    decoratorConstrainer.setContentComponent (content);
    setContentOwned (content, true);

    // The frame first: a resizable window's is 4 px wide on every side,
    // where an unresizable one's is 1 px. Placed without it, a window kept
    // at the bottom or right edge of the screen would then grow 6 px past
    // it, and a centred one would sit 3 px off the middle.
    if (auto* editor = pluginHolder->getProcessor()->getActiveEditor())
        setResizable (editor->isResizable(), false);

    placeAtStartPosition();
    restoreMaximisedState();
}

KRStandaloneFilterWindow::~KRStandaloneFilterWindow()
{
    setLookAndFeel (nullptr);

    if (auto* settings = pluginHolder->getSettings())
    {
        settings->setValue (keys::windowX, getX());
        settings->setValue (keys::windowY, getY());

        if (isMaximised)
            settings->setValue (keys::windowBoundsBeforeMaximise, boundsBeforeMaximise.toString());
        else
            settings->removeValue (keys::windowBoundsBeforeMaximise);
    }

    pluginHolder->getPlayer().setProcessor (nullptr);

    decoratorConstrainer.setContentComponent (nullptr);
    clearContentComponent();
    pluginHolder = nullptr;
    setConstrainer (nullptr);
}

void KRStandaloneFilterWindow::placeAtStartPosition()
{
    auto savedX = keys::noSavedPosition;
    auto savedY = keys::noSavedPosition;

    if (auto* settings = pluginHolder->getSettings())
    {
        savedX = settings->getIntValue (keys::windowX, keys::noSavedPosition);
        savedY = settings->getIntValue (keys::windowY, keys::noSavedPosition);
    }

    const auto bounds = standalone::chooseStartBounds (savedX, savedY, { getWidth(), getHeight() },
                                                       standalone::currentDisplays(), sizeTaken());

    decoratorConstrainer.setBoundsForComponent (this, bounds, false, false, false, false);
}

void KRStandaloneFilterWindow::restoreMaximisedState()
{
    // A window that was maximised at the quit comes back at the maximised size
    // (the editor keeps its size in the processor state): it counts as
    // maximised, so the first press gives back the bounds it had before. One
    // that fills its display without them (a settings file from before they
    // were kept, a damaged one, or bounds kept on a larger display) gets the
    // editor's default size back.
    auto* settings = pluginHolder->getSettings();
    const auto stored = settings != nullptr ? settings->getValue (keys::windowBoundsBeforeMaximise) : juce::String();

    if (const auto bounds = standalone::boundsBeforeMaximiseAtStart (stored, getBounds(), defaultWindowSize(),
                                                                     standalone::currentDisplays(), sizeTaken()))
    {
        boundsBeforeMaximise = *bounds;
        isMaximised = true;
    }
}

std::optional<juce::Point<int>> KRStandaloneFilterWindow::defaultWindowSize()
{
    const auto* content = dynamic_cast<MainContentComponent*> (getContentComponent());
    const auto* editor = content != nullptr ? dynamic_cast<const KRPluginCore::EditorDefaultSize*> (content->getEditor()) : nullptr;

    if (editor == nullptr)
        return std::nullopt;

    const auto border = getContentComponentBorder();
    return editor->getDefaultSize() + juce::Point<int> (border.getLeftAndRight(), border.getTopAndBottom());
}

standalone::SizeTaken KRStandaloneFilterWindow::sizeTaken()
{
    return [this] (juce::Point<int> requested) {
        auto bounds = getBounds().withSize (requested.x, requested.y);
        decoratorConstrainer.checkBounds (bounds, getBounds(), {}, false, false, false, false);
        return juce::Point<int> (bounds.getWidth(), bounds.getHeight());
    };
}

void KRStandaloneFilterWindow::closeButtonPressed()
{
    pluginHolder->savePluginState();
    juce::MessageManager::getInstance()->stopDispatchLoop();
}

void KRStandaloneFilterWindow::maximiseButtonPressed()
{
    // No constrainer on either path: the content hands the new size to the
    // editor through the editor's own constrainer, and the window then follows
    // whatever size the editor took.
    if (isMaximised)
    {
        isMaximised = false;
        setBounds (getX(), getY(), boundsBeforeMaximise.getWidth(), boundsBeforeMaximise.getHeight());
        setTopLeftPosition (boundsBeforeMaximise.getPosition());
        return;
    }

    // A window as large as maximised (its edges dragged out) would get its
    // own size back at the next press, which would then change nothing.
    const auto displays = standalone::currentDisplays();
    boundsBeforeMaximise = standalone::boundsToKeepAtMaximise (getBounds(), defaultWindowSize(), displays, sizeTaken());
    isMaximised = true;

    const auto index = standalone::findDisplayForBounds (displays, getBounds());

    if (index < 0)
        return;

    const auto area = displays[(size_t) index].userArea;
    setBounds (getX(), getY(), area.getWidth(), area.getHeight());
    setTopLeftPosition (area.getPosition());
}

void KRStandaloneFilterWindow::minimiseButtonPressed()
{
    // The framework's own request goes to the window manager through the
    // window's decorations, which this window draws itself.
    if (auto* peer = getPeer())
        platform::minimiseWindow (peer->getNativeHandle());
}

void KRStandaloneFilterWindow::activeWindowStatusChanged()
{
    DocumentWindow::activeWindowStatusChanged();

    // A desktop's title-bar buttons take the first click even when another
    // window has the focus; switched off, the click that brings the window to
    // the front would be lost and close, minimise or maximise would need two.
    for (auto* button : { getCloseButton(), getMinimiseButton(), getMaximiseButton() })
        if (button != nullptr)
            button->setEnabled (true);
}
