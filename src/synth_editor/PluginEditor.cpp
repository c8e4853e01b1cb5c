#include "synth_editor/PluginEditor.h"

#include "VelmoraSkinPictures.h"
#include "VelmoraVersion.h"
#include "plugincore/editor/GuiMessages.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "rui_components/GuiFactory.h"
#include "rui_components/RescaledPictures.h"
#include "synth_editor/EditorSizeRule.h"
#include "synth_editor/KRSplashScreen.h"
#include "synth_editor/VelmoraMainComponent.h"

namespace
{
namespace states = KRBaseGuiStates;

/** The first editor of a processor shows the splash window, before anything
    of the editor exists. */
std::unique_ptr<MainComponent> makeMainPanel (AnalogPluginProcessor& processor)
{
    if (std::exchange (processor.splashPending, false))
        KRSplashScreen::show();

    return std::make_unique<VelmoraMainComponent> (processor);
}
} // namespace

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (AnalogPluginProcessor& p)
    : PluginEditorBase (p, makeMainPanel (p)),
      analogProcessor (p)
{
    statusBar.versionLabel.setText (juce::String ("V ") + VELMORA_VERSION_STRING, juce::dontSendNotification);
    header.addActionListener (this);
    setResizable (true, true);

    const auto screens = EditorSizeRule::currentScreens();
    const auto size = EditorSizeRule::initialSize (p.editorWidth.load(), p.editorHeight.load(), screens.mainWidth);
    setSize (size.x, size.y);

    // Raises a maximum below the minimum to it and brings the size within.
    const auto limits = EditorSizeRule::limits (screens, maxEditorWidth, maxPanelHeight);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);

    isConstructed = true;
}

VelmoraAudioProcessorEditor::~VelmoraAudioProcessorEditor()
{
    header.removeActionListener (this);
}

juce::Point<int> VelmoraAudioProcessorEditor::getDefaultSize() const
{
    return EditorSizeRule::openingSize (0.0f, 0.0f, EditorSizeRule::currentScreens(), maxEditorWidth, maxPanelHeight);
}

float VelmoraAudioProcessorEditor::mappingPanelHeight (int editorHeight)
{
    return (float) (editorHeight * 0.06 * 3.0);
}

void VelmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // Whatever repaints above the background (the header every half second, a
    // knob while it turns) repaints the background below it too: stretching
    // the picture once per size keeps those repaints to a plain copy.
    if (scaledBackground.getBounds() != getLocalBounds())
    {
        const auto background = juce::ImageCache::getFromMemory (VelmoraSkinPictures::EditorBackground_png,
                                                                 VelmoraSkinPictures::EditorBackground_pngSize);
        auto* shared = analogProcessor.guiFactory != nullptr ? &analogProcessor.guiFactory->rescaledPictures : nullptr;
        scaledBackground = rescaledPicture (shared, background, getWidth(), getHeight());
    }

    if (scaledBackground.isValid())
        g.drawImageAt (scaledBackground, 0, 0);
}

void VelmoraAudioProcessorEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto panelHeight = mappingPanelHeight (h);
    const auto macroMode = currentGuiState == states::MacroMapping || currentGuiState == states::MacroHeader
                        || currentGuiState == states::MacroMasterMapping;
    const auto midiMode = currentGuiState == states::MidiMapping;

    // The header on top, then the open mapping panel; a closed one has no height.
    header.setBounds (0, 0, w, EditorSizeRule::headerHeight);
    mappingPanel.setBounds (0, header.getBottom(), w, macroMode ? (int) panelHeight : 0);
    midiPanel.setBounds (0, mappingPanel.getBottom(), w, midiMode ? (int) panelHeight : 0);

    mainView.contentWidth = (float) w;
    mainView.contentHeight = (float) h;
    mainView.viewWidthFraction = 1.0f;

    if (macroMode || midiMode)
    {
        // The view starts half-way down the open panel and shows 90 % of the editor's height.
        const auto& open = macroMode ? static_cast<juce::Component&> (mappingPanel) : midiPanel;
        mainView.viewHeightFraction = 0.9f;
        placeMainView ({ 0, (int) (open.getY() + 0.5 * open.getHeight()), w, h });
    }
    else
    {
        mainView.viewHeightFraction = 1.0f;
        placeMainView ({ 0, 0, w, h });
    }

    const auto synthListOpen = header.synthListToggle.getToggleState();
    synthBrowser.setBounds (0, EditorSizeRule::headerHeight, synthListOpen ? (int) (w * 0.293) : 0,
                            synthListOpen ? h - 2 * EditorSizeRule::headerHeight : h - EditorSizeRule::headerHeight);

    // While the sound plays the dimming overlay waits outside the editor.
    if (header.soundOffToggle.getToggleState())
        soundOffOverlay.setBounds (-w, 0, w, h);
    else
        soundOffOverlay.setBounds (synthListOpen ? (int) (synthBrowser.getWidth() * 0.96) : 0, header.getHeight(), w, h);

    if (settingsPanel != nullptr)
        settingsPanel->setBounds ((int) (w - 0.4 * w), EditorSizeRule::headerHeight, (int) (0.4 * w),
                                  h - EditorSizeRule::headerHeight);

    presetBrowser.setBounds (0, 41, w, (int) (h * 0.7 - EditorSizeRule::headerHeight));
    statusBar.setBounds (0, h - 35, w, 35);

    if (isConstructed)
    {
        analogProcessor.editorWidth.exchange ((float) w);
        analogProcessor.editorHeight.exchange ((float) h);
    }
}

void VelmoraAudioProcessorEditor::placeMainView (juce::Rectangle<int> bounds)
{
    // New fractions need a layout of the view even where only its position
    // changes (a move alone lays nothing out).
    const auto sizeChanges = mainView.getWidth() != bounds.getWidth() || mainView.getHeight() != bounds.getHeight();
    mainView.setBounds (bounds);

    if (! sizeChanges)
        mainView.resized();
}

void VelmoraAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    const auto state = KRGuiMessages::stateFromMessage (message);

    if (! state.has_value())
        return;

    setGuiState (*state);
    analogProcessor.midiMap.learnArmed = *state == states::MidiMapping;
    resized();
}
