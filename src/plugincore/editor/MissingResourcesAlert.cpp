/*
 * Tells the user that the resources folder is missing, in an asynchronous warning box, with at
 * most one box open at a time. The `alertOpen` flag enforces this: it is set when a box opens and
 * cleared by that box's callback when the box is dismissed.
 */
#include "plugincore/editor/MissingResourcesAlert.h"

#include "folders/PluginUtilis.h"
#include "rui_components/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KRPluginCore
{
namespace
{
// Message-thread state shared by `showMissingResourcesAlert` and the callback of its box.
bool alertOpen = false;
} // namespace

juce::String missingResourcesMessage()
{
    const auto& folders = PluginUtilis::Singleton::getInstance();
    const auto& name = folders.productFolder;

    return name + " could not find its resources (its pictures and factory presets) in the folder\n\n"
         + folders.getExpectedResourcesDirectory().getFullPathName() + "\n\n"
         + "To put them there, run ./tools/run-velmora in " + name + "'s source folder (see its README). "
         + "Until then " + name + " runs without them.";
}

bool showMissingResourcesAlert()
{
    // Without a display the box could not be centred anywhere.
    if (alertOpen || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return false;

    alertOpen = true;
    // This changes the default look-and-feel, so every alert window that uses it gets the black
    // background, not only this one.
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (juce::AlertWindow::backgroundColourId, palette::black);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Halvorn: ALERT!", missingResourcesMessage(),
                                            "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([] (int) { alertOpen = false; }));
    return true;
}
} // namespace KRPluginCore
