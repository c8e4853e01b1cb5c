#pragma once

#include "plugincore/editor/PluginEditorBase.h"
#include "standalone_plugin/EditorDefaultSize.h"

class AnalogPluginProcessor;

/** The synth's editor window: the skinned main panel in its scrolling view,
    with the header above it, the MIDI-learn or macro-mapping panel below the
    header in their GUI states, the status bar at the bottom and the pages
    the header opens (preset browser, synth list, audio/MIDI settings).

    It opens at the size the processor kept (see `EditorSizeRule`) and keeps
    every later size in the processor, so the next editor and the saved state
    have it. The first editor of a processor shows the splash window.
    GUI-state messages from the header and the macro panel switch the whole
    editor (the base's `setGuiState`) and arm MIDI learn exactly in the
    MIDI-learn state. Message thread only. */
class VelmoraAudioProcessorEditor : public KRPluginCore::PluginEditorBase,
                                    public KRPluginCore::EditorDefaultSize
{
public:
    explicit VelmoraAudioProcessorEditor (AnalogPluginProcessor& processor);
    ~VelmoraAudioProcessorEditor() override;

    /** The embedded background picture, stretched over the whole editor (once
        per editor size; later paints copy it). */
    void paint (juce::Graphics& g) override;

    /** Lays out the furniture for the current GUI state; once built, keeps
        the size in the processor. */
    void resized() override;

    juce::Component* getMainViewComp() override { return &mainView; }

    /** The size a first editor opens at on these screens (see `EditorSizeRule`). */
    juce::Point<int> getDefaultSize() const override;

    /** "Gui_State_" (any letter case) and a state name: applies the state,
        arms MIDI learn exactly for "MidiMapping" and lays the editor out
        again. Any other message is ignored. */
    void actionListenerCallback (const juce::String& message) override;

    AnalogPluginProcessor& analogProcessor;
    bool isConstructed = false;

    /** The height of an open mapping panel: 18 % of the editor's. */
    static float mappingPanelHeight (int editorHeight);

private:
    void placeMainView (juce::Rectangle<int> bounds);

    juce::Image scaledBackground;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessorEditor)
};
