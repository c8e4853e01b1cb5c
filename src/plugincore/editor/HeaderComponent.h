#pragma once

#include "platform/DesktopOpener.h"
#include "plugincore/editor/HeaderButtonComp.h"
#include "plugincore/processor/MessageThreadPoll.h"
#include "preset_handling/browser/KRPresetHeaderComp.h"
#include "rui_components/KRLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MacroComponent;
class MainCompView;
class MappingHeaderComponent;
class MidiHeaderComponent;

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** The bar along the top of the editor: the preset strip, the toggles of
    the audio/MIDI settings panel, of MIDI learn and of the macro panel, a
    donate button and the maker's logo.

    Its MIDI-learn and macro toggles announce GUI states to the editor
    ("Gui_State_" action messages); the editor keeps both in step with the
    state without notification. The sound-off toggle and the CPU meter are
    built and kept up to date (the meter every 500 ms) but this standalone
    program gives them no place, so they stay out of sight. Message thread
    only. */
class HeaderComponent : public juce::Component,
                        public juce::ActionBroadcaster,
                        public juce::ChangeListener
{
public:
    HeaderComponent (MainCompView& mainView, MacroComponent& macroComponent, MappingHeaderComponent& mappingHeader,
                     KRPluginCore::AudioProcessorBase& processor, MidiHeaderComponent& midiHeader);
    ~HeaderComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The CPU meter follows the processor's load figure. Called every
        `meterIntervalMs` from the program's message-thread poll. */
    void refreshMeter();

    static constexpr juce::uint32 meterIntervalMs = 500;

    /** A click on one of the preset strip's buttons closes the macro panel. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The CPU meter's text for a load of `percent`: the whole number nearest
        to it (halves away from zero) followed by " %". */
    static juce::String cpuText (float percent);

    /** Switches the preset strip's save toggle off without notification
        (the save dialog closed, the browser hidden). */
    void switchOffSaveToggle();

    /** The preset strip's browse toggle shows whether the preset browser is
        open; set without notification. */
    void showBrowserOpen (bool open);

    /** Makes the audio/MIDI settings panel, sized, or returns null where the
        program has none. The standalone program sets it (on the devices of
        its main window); without it the settings toggle only changes itself. */
    std::function<std::unique_ptr<juce::Component>()> makeSettingsPanel;

    /** Where the donate button leads: the desktop opens it in the web
        browser; where it cannot, the preset store's problem reporter says why
        and gives the address. */
    static const juce::String donationAddress;

    MainCompView& mainView;
    MacroComponent& macroComponent;
    MappingHeaderComponent& mappingHeader;
    KRPluginCore::AudioProcessorBase& processor;
    MidiHeaderComponent& midiHeader;

    /** A toggle without pictures or size; the preset strip starts at its
        right edge. Its toggle state is what the editor's layout reads to show
        the synth option list, which this program therefore never shows. */
    juce::ImageButton synthListToggle;
    /** On while the sound plays; switching it off silences the processor. */
    juce::ImageButton soundOffToggle;
    /** The preset strip, on the processor's preset store; its button clicks
        are listened to. */
    KRPresetHeaderComp presetStrip;
    HeaderButtonComp macroToggle;
    HeaderButtonComp midiLearnToggle;
    HeaderButtonComp settingsToggle;
    juce::ImageButton cpuPicture;
    juce::ImageButton donateButton;
    KRLabel cpuCaption { "CPU", "CPU" };
    KRLabel cpuValue { "0.00", "0.00" };
    juce::Image logo;
    /** Opens the donation address. */
    platform::DesktopOpening addressOpening;

private:
    void soundOffClicked();
    void donateClicked();
    void macroToggleClicked();
    void settingsToggleClicked();

    void refreshMeterWhenDue();

    /** The meter's refresh, from the message-thread poll, which runs within
        the open editor's frames: so the meter wakes the program on no timer
        of its own. */
    juce::uint32 meterRefreshedMs = juce::Time::getMillisecondCounter();
    KRPluginCore::PolledCall meterRefresh { [this] { refreshMeterWhenDue(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
