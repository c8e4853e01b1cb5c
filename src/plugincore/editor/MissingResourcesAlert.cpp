#include "plugincore/editor/MissingResourcesAlert.h"

#include "rui_components/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KRPluginCore
{
namespace
{
bool alertOpen = false;
} // namespace

bool showMissingResourcesAlert()
{
    // Without a display the box could not be centred anywhere.
    if (alertOpen || juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return false;

    alertOpen = true;
    juce::LookAndFeel::getDefaultLookAndFeel().setColour (juce::AlertWindow::backgroundColourId, palette::black);
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::WarningIcon, "Halvorn: ALERT!",
        "We can't seem to find important resources to properly load the plugin and its GUI. These resources were "
        "probably accidentaly deleted from Documents/Halvorn, so please re-install this plugin to fix!",
        "Cancel", nullptr, juce::ModalCallbackFunction::create ([] (int) { alertOpen = false; }));
    return true;
}
} // namespace KRPluginCore
