/*
 * Builds and lays out the header bar and turns its clicks into effects. The MIDI-learn and macro
 * toggles become GUI-state action messages, and the settings toggle shows a panel made on demand
 * inside the enclosing editor. The sound-off toggle writes the processor's flag, and the preset
 * strip's change messages close the macro panel. The CPU text is refreshed from a message-thread
 * poll at most every meterIntervalMs. Every toggle's position comes from the bar's height and
 * width, chained leftwards from the right edge.
 */
#include "plugincore/editor/HeaderComponent.h"

#include "plugincore/editor/BaseGuiStates.h"
#include "plugincore/editor/GuiMessages.h"
#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/Palette.h"
#include "rui_components/SkinPictures.h"

#include <cmath>

namespace states = KRBaseGuiStates;

namespace
{
// Loads a picture from the skin's header folder by file name.
juce::Image headerPicture (const juce::String& name)
{
    return SkinPictures::loadFileWhenShown (SkinPictures::resolve ("Images/HeaderComp/" + name));
}

// All three pictures at full opacity, unlike HeaderButtonComp's dimmed hover picture.
void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
{
    button.setImages (false, true, true,
                      normal, 1.0f, palette::clear,
                      over, 1.0f, palette::clear,
                      down, 1.0f, palette::clear, 0.0f);
}
} // namespace

const juce::String HeaderComponent::donationAddress { "https://halvorn.example/velmora/donate" };

HeaderComponent::HeaderComponent (MainCompView& view, MacroComponent& macros, MappingHeaderComponent& mapping,
                                  KRPluginCore::AudioProcessorBase& p, MidiHeaderComponent& midi)
    : mainView (view),
      macroComponent (macros),
      mappingHeader (mapping),
      processor (p),
      midiHeader (midi),
      presetStrip (p)
{
    setName ("Header");

    // Added hidden, and resized gives it zero size, so only its position matters.
    addChildComponent (synthListToggle);

    addAndMakeVisible (soundOffToggle);
    setPictures (soundOffToggle, headerPicture ("btn-menu-soundoff-default@2x.png"),
                 headerPicture ("btn-menu-soundoff-hover@2x.png"), headerPicture ("btn-menu-soundoff-active@2x.png"));
    soundOffToggle.setClickingTogglesState (true);
    // Inverted because the toggle is on while sound plays, while the processor flag is true while
    // silenced.
    soundOffToggle.setToggleState (! processor.soundOff.load(), juce::dontSendNotification);
    soundOffToggle.onClick = [this] { soundOffClicked(); };

    macroToggle.onClick = [this] { macroToggleClicked(); };
    addAndMakeVisible (macroToggle);
    macroToggle.setButtonType (HeaderButtonComp::macros);

    // Sends MidiMapping when the toggle is on and Default when off, through this header's own
    // action broadcaster.
    midiLearnToggle.onClick = [this] { KRGuiMessages::sendGuiStateChangeMessage (midiLearnToggle, states::MidiMapping, states::Default, *this); };
    addAndMakeVisible (midiLearnToggle);
    // The device list is read once, here, so a MIDI input plugged in later does not change the
    // picture.
    midiLearnToggle.setButtonType (juce::MidiInput::getAvailableDevices().isEmpty() ? HeaderButtonComp::midiWithoutDevice
                                                                                    : HeaderButtonComp::midiWithDevice);

    settingsToggle.onClick = [this] { settingsToggleClicked(); };
    addAndMakeVisible (settingsToggle);
    settingsToggle.setButtonType (HeaderButtonComp::settings);

    addAndMakeVisible (cpuPicture);
    cpuPicture.setClickingTogglesState (false);
    // Only a normal picture is set and the button does not toggle, so it serves as a fixed
    // background.
    setPictures (cpuPicture, headerPicture ("bg-menu-cpu@2x.png"), {}, {});

    for (auto* label : { &cpuCaption, &cpuValue })
    {
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centred);
    }

    addAndMakeVisible (presetStrip);
    presetStrip.addChangeListener (this);

    addAndMakeVisible (donateButton);
    setPictures (donateButton, headerPicture ("Donate_normal.png"), headerPicture ("Donate_over.png"),
                 headerPicture ("Donate_normal.png"));
    donateButton.onClick = [this] { donateClicked(); };

    logo = headerPicture ("Halvorn_text_white@2x.png");

    // Scaled to 100 by 20, the size that paint centres it by.
    if (logo.isValid())
        logo = logo.rescaled (100, 20, juce::Graphics::highResamplingQuality);
}

HeaderComponent::~HeaderComponent()
{
    presetStrip.removeChangeListener (this);
}

void HeaderComponent::switchOffSaveToggle()
{
    presetStrip.saveButton->setToggleState (false, juce::dontSendNotification);
}

void HeaderComponent::showBrowserOpen (bool open)
{
    presetStrip.browseButton->setToggleState (open, juce::dontSendNotification);
}

juce::String HeaderComponent::cpuText (float percent)
{
    return juce::String (static_cast<int> (std::lround (percent))) + " %";
}

void HeaderComponent::refreshMeterWhenDue()
{
    const auto now = juce::Time::getMillisecondCounter();

    // Unsigned subtraction stays right across the counter's wrap: refreshed at 4294967000 and now
    // 204 gives a difference of 500, so the meter refreshes.
    if (now - meterRefreshedMs < meterIntervalMs)
        return;

    meterRefreshedMs = now;
    refreshMeter();
}

void HeaderComponent::refreshMeter()
{
    cpuValue.setText (cpuText (processor.getCpuLoadPercent()), juce::dontSendNotification);

    // The meter is all this refresh can change. Where it has no place (the
    // standalone program), repainting the bar would redraw the same pixels
    // twice a second for as long as the editor is open.
    if (! cpuValue.getBounds().isEmpty())
        repaint();
}

void HeaderComponent::soundOffClicked()
{
    if (auto* parent = getParentComponent())
        parent->resized();

    // The held notes are released by the audio thread itself, at its next
    // block, on every channel: the message thread never edits what it holds.
    processor.releaseKeyState();
    processor.soundOff.store (! soundOffToggle.getToggleState());
}

void HeaderComponent::donateClicked()
{
    // The address goes to the desktop's opener as one argument, never
    // through a shell.
    const auto address = juce::URL (donationAddress).toString (true);

    // On failure the report quotes the reason and the address, so the user can still open the page
    // by hand.
    addressOpening.open (address, [this, address] (const juce::String& whyNot) {
        processor.reportProblem ("Donate", "The donation page could not be opened: " + whyNot + ". Its address is:\n" + address);
    });
}

void HeaderComponent::macroToggleClicked()
{
    // Closing: the dials' master mode goes first (its own messages ask for
    // the macro header), so the header's "Default", sent last, closes the
    // panel with one click.
    macroComponent.showToggle.setToggleState (false, juce::sendNotification);
    // With the toggle now on this asks for MacroHeader; off, for Default.
    KRGuiMessages::sendGuiStateChangeMessage (macroToggle, states::MacroHeader, states::Default, *this);
}

void HeaderComponent::settingsToggleClicked()
{
    // The editor that shows this header is the processor's active editor.
    auto* editor = findParentComponentOfClass<KRPluginCore::PluginEditorBase>();

    if (editor == nullptr)
        return;

    // Made once, at the first click where the program offers a panel; then
    // only shown and hidden.
    if (editor->settingsPanel == nullptr && makeSettingsPanel != nullptr)
    {
        // While makeSettingsPanel is unset nothing is made. A null result leaves settingsPanel
        // empty, so the next click tries again.
        editor->settingsPanel = makeSettingsPanel();

        if (editor->settingsPanel != nullptr)
            editor->addChildComponent (*editor->settingsPanel);
    }

    if (auto* panel = editor->settingsPanel.get())
    {
        // Visibility follows the toggle; the editor's resized then places the panel.
        panel->setVisible (settingsToggle.getToggleState());
        editor->resized();
    }
}

void HeaderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // triggerClick takes the ordinary click path: the toggle turns off and macroToggleClicked
    // sends Default. Strip clicks while the panel is closed do nothing.
    if (source == &presetStrip && macroToggle.getToggleState())
        macroToggle.triggerClick();
}

void HeaderComponent::resized()
{
    const auto w = static_cast<double> (getWidth());
    const auto h = static_cast<double> (getHeight());
    // For a bar 800 by 40: s is 30 and y is 6. The settings toggle sits at x 767, from (800 −
    // 31.2) × 0.998, MIDI learn at 737 and macros at 707. Donate sits at 609 and is 76 wide,
    // ending 22 pixels short of the macros toggle.
    const auto s = 0.75 * h;
    const auto size = static_cast<int> (s);
    const auto y = static_cast<int> (0.15 * h);

    settingsToggle.setBounds (static_cast<int> ((w - 1.04 * s) * 0.998), y, size, size);
    midiLearnToggle.setBounds (settingsToggle.getX() - settingsToggle.getWidth(), y, size, size);
    macroToggle.setBounds (midiLearnToggle.getX() - midiLearnToggle.getWidth(), y, size, size);
    donateButton.setBounds (macroToggle.getX() - 98, y, 76, size);
    // For s 30 this sits at x 6 with zero size, so the preset strip starts at x 6 and takes 0.4 of
    // the width (320 of 800). The sound-off toggle, CPU picture and labels get no bounds here,
    // which keeps them out of sight.
    synthListToggle.setBounds (static_cast<int> (0.2 * s), 0, 0, 0);

    presetStrip.setBounds (synthListToggle.getRight(), y, static_cast<int> (0.4f * static_cast<float> (w)), size);
}

void HeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::clear);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    g.setColour (palette::headerLine);
    // The 2-pixel line is centred on the bottom edge, so only its upper half falls inside the bar.
    g.drawLine (0.0f, h, w, h, 2.0f);

    if (logo.isValid())
        g.drawImageAt (logo, (getWidth() - 100) / 2, (getHeight() - 20) / 2);
}
