#pragma once

#include "standalone_plugin/KRStandalonePluginHolder.h"

#include <memory>

namespace standalone
{
/** The audio/MIDI settings panel as the editor's header shows it, on the
    devices of `holder`. Its channel limits are the numbers of the holder's
    first preferred channel configuration (0 and 0 without one), replaced by
    the channel count of the processor's main input or output bus where it
    has one. It is 500 x 550, taller by one and a half rows of the device
    selector when the holder marks a possible feedback loop. Message thread. */
std::unique_ptr<KRStandalonePluginHolder::SettingsComponent> makeEditorSettingsPanel (KRStandalonePluginHolder& holder);

/** The same on the holder of the program's main window, or null where there
    is none (not the standalone program, or no main window on the desktop).
    The program's editor header makes its settings panel with it. */
std::unique_ptr<juce::Component> makeEditorSettingsPanelForMainWindow();
}
