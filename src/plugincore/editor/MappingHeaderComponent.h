#pragma once

#include "plugincore/editor/MacroComponent.h"
#include "plugincore/editor/MacroListboxContents.h"
#include "plugincore/editor/MappingPanel.h"

#include <array>

class MainComponent;
class ResizableImageComponent;

/** The macro-mapping panel: the macro dials (`MacroComponent`) and, in the
    dials' master mode, the list of parameters assigned to the selected
    macro beside them, under the titles "MACRO NAME", "NAME", "MINIMUM" and
    "MAXIMUM".

    It keeps the selected macro (the one whose Map button is on; the last one
    while none is) and marks the controls and display-page overlays assigned
    to it. A member of the main component; the editor places it and shows it
    in the macro states. Message thread only. */
class MappingHeaderComponent : public MappingPanel
{
public:
    MappingHeaderComponent (KRPluginCore::AudioProcessorBase& processor, MainComponent& mainComponent);
    ~MappingHeaderComponent() override;

    /** Marks the controls and display-page overlays whose parameter the
        selected macro drives (macro 1 while none was selected yet) and
        unmarks the others. Visibility is the GUI state's business. */
    void assignMacroMapping();

    /** Takes the first Map flag that is set as the selected macro; keeps the
        selection when none is. */
    void chooseSelectedMacro();

    /** Selects the macro, rebuilds the rows, marks the controls, refreshes
        the dial labels and lays the panel out again: what follows any edit. */
    void refreshAfterEdit();

    /** The macro panel chose a macro or renamed one. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void resized() override;

    /** 0..3, or -1 while no macro was chosen yet (read as macro 1). */
    int selectedMacro = -1;
    MainComponent& mainComponent;
    MacroComponent macroComponent;
    MacroListboxContents listModel;
    /** "MACRO NAME", "NAME", "MINIMUM", "MAXIMUM". */
    std::array<juce::Label, 4> columnTitles;
    /** The main component's controls, each once, as of the last marking. */
    juce::Array<ResizableImageComponent*> controlList;

private:
    bool hasAssignments() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingHeaderComponent)
};
