#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "rui_components/KRLabel.h"
#include "standalone_plugin/KRDefaultLookAndFeel.h"
#include "standalone_plugin/KRStandalonePluginHolder.h"
#include "standalone_plugin/MidiInputList.h"

#include <memory>

/** The audio/MIDI settings panel: under a "Plugin Settings" heading, the
    framework's device selector on the holder's device manager, where the
    player picks the audio device type (JACK, ALSA), the device, its output
    channels, sample rate and buffer size, and the MIDI inputs (and a MIDI
    output, for a processor that makes MIDI).

    A choice takes effect at once: it goes straight to the device manager,
    which reopens the device; the holder prepares the processor for it and
    writes the new set-up into the settings file ("audioSetup"). The panel
    itself stores nothing.

    The MIDI inputs are the panel's own list below the selector's rows
    (`standalone::MidiInputList`), in the place and words of the selector's
    (below the MIDI output box, where there is one): it follows the inputs
    the system offers while the panel is open and when it opens again, which
    the selector's own list does not.

    With nothing to offer, the panel says so as the framework does: "(No
    MIDI inputs available)" in the empty MIDI input list, and "<< none >>" in
    the device-type box while no audio device is open.

    The player's audio picks are taken where they are made: the panel
    listens to the selector's boxes (the device type, output, input, rate and
    buffer size; the framework makes them anew as the type or the device
    changes, so they are listened to again after each change) and its
    channel lists, and tells the device keeper of each pick, which takes it
    once the framework has applied it. While a fall-back plays in place of
    the chosen device, the output box shows no device selected, its text
    naming what plays meanwhile ("card (meanwhile)"), so that picking the
    fall-back is a pick like any other.

    The selector fits its height to its rows and grows when a device offers
    many channels; the panel keeps the size its creator gave it and scrolls the
    selector instead, so no option is ever out of reach.

    Layout: heading (0, 0, w, 44), the band behind the selector (0, 44, w,
    h - 44), the scrolled selector with the MIDI input list below it over the
    band. Draws with its own `KRDefaultLookAndFeel`. Message thread only.
*/
class KRStandalonePluginHolder::SettingsComponent : public juce::Component,
                                                    private juce::ComponentListener,
                                                    private juce::ComboBox::Listener,
                                                    private juce::ChangeListener,
                                                    private juce::AsyncUpdater,
                                                    private standalone::DeviceKeeper::Listener
{
public:
    /** @param maxAudioInputChannels   the most input channels offered (0 for the synth)
        @param maxAudioOutputChannels  the most output channels offered (2 for the synth) */
    SettingsComponent (KRStandalonePluginHolder& owner,
                       juce::AudioDeviceManager& deviceManager,
                       int maxAudioInputChannels,
                       int maxAudioOutputChannels);
    ~SettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    // clang-format off
    juce::AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }
    juce::Viewport& getSelectorViewport() noexcept                  { return selectorViewport; }
    standalone::MidiInputList& getMidiInputList() noexcept          { return midiInputs; }
    // clang-format on

    static constexpr int headingHeight = 44;

    /** What the device-type box shows while no audio device is open (the
        framework's text for "no device"). */
    static inline const juce::String noDeviceText { "<< none >>" };

    /** What the output box says of a fall-back that plays: "card (meanwhile)". */
    static juce::String meanwhileText (const juce::String& device) { return device + " (meanwhile)"; }

private:
    /** The selector has changed its own height (another device, more rows). */
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void layOutSelector();

    /** A box of the selector changes: the player picks (the framework
        applies the pick after the listeners). */
    void comboBoxChanged (juce::ComboBox* box) override;
    /** A click in a channel list may have switched a channel. */
    void mouseUp (const juce::MouseEvent&) override;
    /** The framework has updated its boxes, or the record changed: listen
        to the boxes there are now, and show a fall-back as no choice. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override { triggerAsyncUpdate(); }
    void deviceStateChanged (const standalone::DeviceState&, const standalone::DeviceState&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    KRStandalonePluginHolder& owner;
    juce::AudioDeviceManager& devices;
    juce::AudioDeviceSelectorComponent deviceSelector;
    standalone::MidiInputList midiInputs;
    juce::Label midiInputsLabel { {}, "Active MIDI inputs:" };
    /** What the viewport scrolls: the selector, the MIDI input list below. */
    juce::Component selectorContent;
    bool isResizing = false;
    std::unique_ptr<KRLabel> heading;
    std::unique_ptr<KRLabel> band;
    juce::Viewport selectorViewport;
    KRDefaultLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsComponent)
};
