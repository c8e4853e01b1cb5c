#pragma once

#include "plugincore/editor/MacroButtonComp.h"
#include "rui_components/MacroDialLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainComponent;

namespace KRPluginCore
{
class AudioProcessorBase;
}

namespace KRUtilities
{
class MacroMap;
}

/** The strip of four macro dials at the top of the macro-mapping panel.

    Each dial drives one of the processor's macro parameters ("Macro 1" to
    "Macro 4"); under it a label shows the macro's name, or its default name
    followed by "(NA)" while the macro drives nothing. The show toggle
    switches the master mode, in which the labels can be renamed with a
    single click and a "Map" button under each dial picks that macro for
    assignment (at most one at a time).

    It tells the editor the GUI state its buttons ask for ("Gui_State_"
    messages; the editor is registered the first time a button is used),
    tells the mapping panel that owns it of a chosen macro or a new name
    (change messages), and keeps the main component's four Map flags in step
    with the Map buttons. Message thread only. */
class MacroComponent : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::ActionBroadcaster
{
public:
    MacroComponent (KRPluginCore::AudioProcessorBase& processor, MainComponent& mainComponent);
    ~MacroComponent() override;

    /** Each label shows the macro's stored name while the macro has an
        assignment, else its default name followed by "(NA)". Labels whose
        position the label tree lacks keep their text. */
    void updateDialLabelNames();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Renames macro `position` (0..3): every "Macros" entry naming
        `oldName` takes `newName`, then the label tree's entry at `position`
        (created, with the default names before it, when the tree is too
        short). */
    static void renameMacro (KRUtilities::MacroMap& macros, int position, const juce::String& oldName,
                             const juce::String& newName);

    /** The default names of the four macros, in macro order. */
    static const std::array<juce::String, 4>& defaultNames();

    MacroButtonComp showToggle;
    KRPluginCore::AudioProcessorBase& processor;
    MainComponent& mainComponent;
    juce::Rectangle<float> area;
    juce::Slider dial1, dial2, dial3, dial4;
    juce::Label label1 { defaultNames()[0], defaultNames()[0] }, label2 { defaultNames()[1], defaultNames()[1] },
        label3 { defaultNames()[2], defaultNames()[2] }, label4 { defaultNames()[3], defaultNames()[3] };
    juce::Array<juce::Slider*> dials;
    juce::Array<juce::Label*> dialLabels;
    MacroButtonComp mapButton1, mapButton2, mapButton3, mapButton4;
    juce::Array<MacroButtonComp*> mapButtons;
    MacroDialLAF dialLookAndFeel;
    juce::Font labelFont;
    std::array<std::unique_ptr<juce::SliderParameterAttachment>, 4> dialAttachments;

private:
    void labelEdited (int position);
    void mapClicked (int position);
    void showClicked();
    /** Registers the editor around this panel as listener of its GUI-state
        messages; false when there is none. */
    bool registerEditor();
    void applyMasterMode();
    void layOutWithParent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroComponent)
};
