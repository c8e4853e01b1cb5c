#include "standalone_plugin/SettingsComponent.h"

#include "rui_components/Palette.h"

#include <functional>
#include <vector>

namespace
{
bool producesMidi (const KRStandalonePluginHolder& holder)
{
    const auto* processor = holder.getProcessor();
    return processor != nullptr && processor->producesMidi();
}

/** The selector's box of audio device types: the one that offers exactly
    the manager's types (the selector shows it only when there are several). */
juce::ComboBox* deviceTypeBox (juce::AudioDeviceSelectorComponent& selector, juce::AudioDeviceManager& manager)
{
    const auto& types = manager.getAvailableDeviceTypes();

    const auto offersTheTypes = [&types] (const juce::ComboBox& box) {
        if (box.getNumItems() != types.size())
            return false;

        for (int i = 0; i < types.size(); ++i)
            if (box.getItemText (i) != types[i]->getTypeName())
                return false;

        return true;
    };

    for (auto* child : selector.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && offersTheTypes (*box))
            return box;

    return nullptr;
}

/** The selector's boxes of the audio device (output, input, rate, buffer
    size): those below its children (its own MIDI output box and the type
    box are its children). */
std::vector<juce::ComboBox*> deviceBoxes (juce::AudioDeviceSelectorComponent& selector)
{
    std::vector<juce::ComboBox*> boxes;
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                boxes.push_back (box);

            collect (*child);
        }
    };

    for (auto* child : selector.getChildren())
        if (dynamic_cast<juce::ComboBox*> (child) == nullptr)
            collect (*child);

    return boxes;
}

/** Whether `box` is the rate or the buffer-size box (its items in the
    selector's words) and shows no other rate or size than `device` plays
    at: nothing selected (a size the device does not list), or the one it
    plays at. */
bool showsWhatPlays (const juce::ComboBox& box, juce::AudioIODevice& device)
{
    const auto first = box.getNumItems() > 0 ? box.getItemText (0) : juce::String();
    const auto id = box.getSelectedId();

    if (first.endsWith (" Hz"))
        return id <= 0 || id == juce::roundToInt (device.getCurrentSampleRate());

    if (first.endsWith (" ms)"))
        return id <= 0 || id == device.getCurrentBufferSizeSamples();

    return false;
}

/** The output box: the first device box that offers no device. */
juce::ComboBox* outputBox (juce::AudioDeviceSelectorComponent& selector)
{
    for (auto* box : deviceBoxes (selector))
        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemText (i) == KRStandalonePluginHolder::SettingsComponent::noDeviceText)
                return box;

    return nullptr;
}
}

KRStandalonePluginHolder::SettingsComponent::SettingsComponent (KRStandalonePluginHolder& ownerToUse,
                                                                juce::AudioDeviceManager& deviceManager,
                                                                int maxAudioInputChannels,
                                                                int maxAudioOutputChannels)
    : owner (ownerToUse),
      devices (deviceManager),
      deviceSelector (deviceManager,
                      0, maxAudioInputChannels,
                      0, maxAudioOutputChannels,
                      false, producesMidi (ownerToUse),
                      true, false),
      midiInputs (deviceManager, ownerToUse.getDeviceKeeper())
{
    // The selector's lists write what they lack ("(no audio output channels
    // found)") on their own background, below their rows' area; a list
    // whose background is opaque lets that area cover the text. One step short
    // of opaque, the lists keep the field colour to the eye and show the text.
    // Set before the look-and-feel reaches the lists, which read it then.
    lookAndFeel.setColour (juce::ListBox::backgroundColourId,
                           juce::Colour (KRDefaultLookAndFeel::fieldColour).withAlpha ((juce::uint8) 0xfe));

    setLookAndFeel (&lookAndFeel);
    setOpaque (true);

    // With no audio device the manager has no current type and the type box
    // would stand empty: it says so, in the framework's own words.
    if (auto* types = deviceTypeBox (deviceSelector, deviceManager))
        types->setTextWhenNothingSelected (noDeviceText);

    heading = std::make_unique<KRLabel> ("audio_midi_settings", "Plugin Settings");
    band = std::make_unique<KRLabel> ("bgFill1", juce::String());

    addAndMakeVisible (*heading);
    addAndMakeVisible (*band);

    // The selector's own MIDI input list reads the system's inputs once and
    // then only on the device manager's changes: the panel's list below the
    // selector follows them, in the selector's place and words.
    midiInputsLabel.setJustificationType (juce::Justification::topRight);
    midiInputsLabel.attachToComponent (&midiInputs, true);
    midiInputs.onChange = [this] { layOutSelector(); };
    selectorContent.addAndMakeVisible (deviceSelector);
    selectorContent.addAndMakeVisible (midiInputs);

    // The viewport takes the selector's place above the band; it only ever
    // scrolls up and down, the selector always gets its full width.
    selectorViewport.setScrollBarsShown (true, false);
    selectorViewport.setViewedComponent (&selectorContent, false);
    addAndMakeVisible (selectorViewport);
    deviceSelector.addComponentListener (this);

    heading->setColour (juce::Label::backgroundColourId, palette::settingsHeading);
    heading->setColour (juce::Label::textColourId, palette::white);
    heading->setJustificationType (juce::Justification::centred);
    heading->setInterceptsMouseClicks (false, false);

    band->setColour (juce::Label::backgroundColourId, palette::settingsBand);
    band->setInterceptsMouseClicks (false, false);

    deviceSelector.addMouseListener (this, true);
    devices.addChangeListener (this);
    owner.getDeviceKeeper().addListener (this);
    handleAsyncUpdate();
}

KRStandalonePluginHolder::SettingsComponent::~SettingsComponent()
{
    cancelPendingUpdate();
    owner.getDeviceKeeper().removeListener (this);
    devices.removeChangeListener (this);
    deviceSelector.removeMouseListener (this);
    deviceSelector.removeComponentListener (this);
    setLookAndFeel (nullptr);
}

void KRStandalonePluginHolder::SettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::windowBackground);
}

void KRStandalonePluginHolder::SettingsComponent::resized()
{
    const juce::ScopedValueSetter<bool> resizing (isResizing, true);
    const auto w = getWidth(), h = getHeight();

    heading->setBounds (0, 0, w, headingHeight);
    band->setBounds (0, heading->getBottom(), w, h - headingHeight);

    const auto top = juce::jmin (h, headingHeight);
    selectorViewport.setBounds (0, top, w, h - top);
    layOutSelector();
}

void KRStandalonePluginHolder::SettingsComponent::visibilityChanged()
{
    // Opened again: the MIDI inputs as the system offers them now, and
    // followed while the panel shows.
    midiInputs.follow (isVisible());

    if (isVisible())
        midiInputs.look();
}

void KRStandalonePluginHolder::SettingsComponent::layOutSelector()
{
    // The selector is given the whole visible area and then sets its own
    // height to its rows, the last row an empty one; the MIDI input list
    // takes that row's place, as the selector's own would, and room up to
    // the visible height. Once that needs a scroll bar, the visible width
    // shrinks: lay out once more.
    const juce::ScopedValueSetter<bool> layingOut (isResizing, true);

    for (int pass = 0; pass < 2; ++pass)
    {
        const auto width = selectorViewport.getMaximumVisibleWidth();
        const auto visibleHeight = selectorViewport.getMaximumVisibleHeight();

        if (pass > 0 && width == selectorContent.getWidth())
            break;

        deviceSelector.setBounds (0, 0, width, visibleHeight);

        const auto item = deviceSelector.getItemHeight();
        const auto space = item / 4;
        const auto top = deviceSelector.getBottom() - item;
        midiInputs.setRowHeight (juce::jmin (22, item));
        midiInputs.setBounds (juce::roundToInt ((float) width * 0.35f), top, juce::roundToInt ((float) width * 0.6f),
                              midiInputs.getBestHeight (juce::jmin (item * 8, visibleHeight - top - space - item)));

        selectorContent.setSize (width, juce::jmax (deviceSelector.getBottom(), midiInputs.getBottom() + space + item));
    }
}

void KRStandalonePluginHolder::SettingsComponent::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // The panel keeps its own size whatever the selector does; it only lays
    // the selector out again (ignored while the panel itself is laying out).
    if (wasResized && ! isResizing)
        layOutSelector();
}

void KRStandalonePluginHolder::SettingsComponent::comboBoxChanged (juce::ComboBox* box)
{
    // The selector refills its rate and buffer-size boxes at every change of
    // the device manager, and that announces a change of its own: one that
    // shows what the device does already is no pick.
    if (auto* device = devices.getCurrentAudioDevice(); device != nullptr && showsWhatPlays (*box, *device))
        return;

    owner.getDeviceKeeper().playerPicksAudio (box == deviceTypeBox (deviceSelector, devices));
}

void KRStandalonePluginHolder::SettingsComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != nullptr && e.eventComponent->findParentComponentOfClass<juce::ListBox>() != nullptr)
        owner.getDeviceKeeper().playerPicksAudio (false);
}

void KRStandalonePluginHolder::SettingsComponent::handleAsyncUpdate()
{
    // Adding a listener twice adds it once.
    if (auto* types = deviceTypeBox (deviceSelector, devices))
        types->addListener (this);

    for (auto* box : deviceBoxes (deviceSelector))
        box->addListener (this);

    // A fall-back plays in place of the chosen device: something plays,
    // and the record says why it is not the chosen one.
    const auto& state = owner.getDeviceKeeper().getState();
    auto* output = outputBox (deviceSelector);
    auto* device = devices.getCurrentAudioDevice();

    if (output == nullptr || device == nullptr || state.playing.isEmpty() || state.notice.isEmpty())
        return;

    output->setTextWhenNothingSelected (meanwhileText (device->getName()));
    output->setSelectedId (0, juce::dontSendNotification);
}
