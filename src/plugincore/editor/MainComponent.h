#pragma once

#include "analog_engine/KREngine.h"
#include "plugincore/editor/KRRadioButtonAttachment.h"
#include "plugincore/editor/KRTooltipWindow.h"
#include "plugincore/editor/MappingHeaderComponent.h"
#include "plugincore/editor/MidiHeaderComponent.h"
#include "plugincore/editor/ToolTipSharedData.h"
#include "plugincore/processor/ParameterData.h"
#include "rui_components/ResizableImageComponent.h"
#include "rui_components/StatusBar.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** The product-independent base of the editor's main panel.

    Its constructor turns the embedded layout into live skinned controls
    through the processor's control factory, one per layout entry, frames
    every knob with a hidden mapping overlay, indexes the controls by their
    parameter and builds the parameter tooltips. It owns the status bar, which
    the editor places below the panel. Binding the controls to their
    parameters is a separate step, `linkParamsWithAttachments`, which the
    product panel runs once at the end of its own construction.

    The state the other editor parts share lives here: the GUI-state switch
    writes the three mode flags and walks `allControls`; the macro panel's Map
    buttons write the four Map flags; the mapping panels look controls up in
    `sliderMap`. Message thread only. */
class MainComponent : public juce::Component,
                      public juce::ActionBroadcaster,
                      public juce::ChangeListener
{
public:
    /** Controls by parameter identifier; radio options share one key and keep
        the order of their layout names. */
    using SliderMap = std::multimap<juce::String, ResizableImageComponent*>;

    /** Builds every layout control. `backgroundImage` is the panel picture;
        only its pixel size is used, as every control's design area. When it
        is null (resources not installed) the missing-resources alert is shown
        and `placeControls` places nothing. */
    MainComponent (KRPluginCore::AudioProcessorBase& processor, juce::Image backgroundImage);

    /** Deletes every attachment, then every control and overlay. */
    ~MainComponent() override;

    virtual SliderMap& getSliderMap() { return sliderMap; }

    /** Nothing here; the product panel reacts to clicks on controls. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** Binds every control to the parameter it shows: knobs and faders
        through slider attachments, plain switches through button attachments
        and radio options through `KRRadioButtonAttachment`; a product panel
        that is a slider or button listener hears every bound control. Runs
        once; later calls do nothing, so no control is ever bound twice. */
    void linkParamsWithAttachments();

    /** One layout pass: every control is shown in `targetArea` at the scale
        that fits the design area into it, and every overlay frames its
        control. Does nothing without a design area (no background picture).
        A control still loading its pictures has no size yet; the pass is
        repeated for the same area as loaders finish, until none is left. */
    void placeControls (juce::Rectangle<float> targetArea);

    /** Whether the panel is still settling: some control is still loading
        its pictures, or the layout pass that follows the last one to finish
        has not run yet. Until then a control may lack its size or place. */
    bool isStillLoading() const;

    /** The design area: (0, 0, background width, background height), empty
        without a background picture. */
    juce::Rectangle<float> getDesignArea() const;

    //==========================================================================
    // Shared state, in construction order.

    juce::Array<bool*> macroMapFlagList;
    juce::Image backgroundImage;
    /** The MIDI-learn panel and the macro-mapping panel (with the macro
        dials); the editor adds, places and shows them. */
    MidiHeaderComponent midiHeader;
    MappingHeaderComponent mappingHeader;
    /** Its helper line shows the description of the control under the mouse. */
    StatusBar statusBar;

    bool midiMappingMode = false;
    bool macroMappingMode = false;
    bool macroHeaderMode = false;
    std::array<bool, 4> macroMapFlags {};
    std::array<bool*, 4> macroMapFlagPointers {};

    /** Every control and overlay, in creation order (a knob is followed at
        once by its overlay). */
    juce::Array<ResizableImageComponent*> allControls;
    SliderMap sliderMap;
    /** The overlays, all under their (empty) parameter name. */
    SliderMap overlayMap;
    /** The first radio attachment made for each option identifier. */
    std::map<juce::String, KRRadioButtonAttachment*> radioAttachmentsByOption;
    /** Every radio attachment of each parameter, in binding order. */
    std::multimap<juce::String, KRRadioButtonAttachment*> radioAttachmentsByParameter;
    std::map<int, juce::Array<juce::Button*>> radioGroups;
    juce::Array<ResizableImageComponent*> radioControls;
    juce::OwnedArray<juce::ButtonParameterAttachment> buttonAttachments;
    juce::OwnedArray<juce::SliderParameterAttachment> sliderAttachments;
    juce::OwnedArray<KRRadioButtonAttachment> radioAttachments;

    KRPluginCore::AudioProcessorBase& processor;

    ToolTipSharedData toolTipData { processor };
    KRPluginCore::KRTooltipWindow tooltipWindow { this, 10, toolTipData };

private:
    void createControls();
    void bindControl (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                      juce::RangedAudioParameter* parameter, const KREngine::RadioButtonMap& radioButtons);
    void bindButton (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                     juce::RangedAudioParameter& parameter, const KREngine::RadioButtonMap& radioButtons);
    void bindSlider (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                     juce::RangedAudioParameter& parameter);

    /** Repeats the last layout pass while controls finish loading. */
    class LayoutWhileLoading;

    int countLoadingControls() const;

    /** Owners of every control and overlay in `allControls`. */
    std::vector<std::unique_ptr<ResizableImageComponent>> ownedControls;
    bool parametersLinked = false;
    std::unique_ptr<LayoutWhileLoading> layoutWhileLoading;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
