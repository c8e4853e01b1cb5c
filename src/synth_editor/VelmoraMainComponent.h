#pragma once

#include "plugincore/editor/MainComponent.h"
#include "rui_components/KRMidiKeyboardComp.h"
#include "rui_components/ResizableImageBackgroundComp.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class AnalogPluginProcessor;
class ExtendedUIOverlayComp;
class LCDDisplayComp;

/** The synth's front panel: every control of the embedded layout bound to its
    parameter, the on-screen keyboard on the processor's keyboard state, and
    the display, which shows one section's page at a time.

    Which page shows follows the section selector "1group_Selection", and a
    press on any control inside a section's frame (the selector's picture)
    brings that section's page at once. The filter-mode buttons show the
    variant of the selected slope, each LFO shows the rate knob of its sync
    mode, and in the mapping modes a press makes the control's parameter the
    MIDI-learn target or assigns it to the selected macro.

    The keys go only to a control that shows it has them: a number box of
    the display (see `LCDDisplayComp`). No control of the panel itself takes
    them; a click on the panel outside the display leaves them with the
    panel, where they change nothing.

    The panel builds and binds everything once, in its constructor; the pages
    and the mapping overlays their widgets own go with it. Message thread
    only. */
class VelmoraMainComponent : public MainComponent,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public juce::KeyListener,
                             public juce::Value::Listener
{
public:
    explicit VelmoraMainComponent (AnalogPluginProcessor& processor);
    ~VelmoraMainComponent() override;

    /** The 2x panel picture, fitted and centred into the panel's inner area. */
    void paint (juce::Graphics& g) override;

    /** Fits the design into the inner area (5 % in from the sides, 10 % from
        top and bottom) and places every control, the keyboard over its back
        panel and the pages over the display. A panel too small for that
        keeps its last layout. */
    void resized() override;

    /** A mapping list was edited (every control is marked again from the
        mapping trees), or a control was pressed: in MIDI learn its parameter
        becomes the learn target and the learn list shows its row, selected;
        in macro mapping it goes to the chosen macro, the Map buttons go off
        and the macro list shows the result; in every mode the press selects
        the page of the section it lies in. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void sliderValueChanged (juce::Slider*) override {}

    /** Keeps a radio group exclusive across the controls that hold its
        buttons, and switches an LFO's rate knob with its sync switch. */
    void buttonClicked (juce::Button* button) override;

    /** Typing goes to the on-screen keyboard unless it has the focus itself;
        it has no computer-key mapping, so typing plays nothing. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;

    /** A preset or parameter change, or MIDI activity: the filter-mode
        buttons, the LFO rate knobs and the visible page follow, and an open
        mapping list is refreshed (learnt controllers, a preset's mappings). */
    void valueChanged (juce::Value& value) override;

    /** Marks the control MIDI-mapped when a learned controller drives its
        parameter, macro-mapped when a macro does. Only ever sets the flags. */
    void initMaps (ResizableImageComponent* control);

    void updateFilterModeUI();
    void updateLCDCompUI();
    void updateLfo1RateUI();
    void updateLfo2RateUI();

    /** The selector (0-based) that the section value `value` names among
        `selectorCount` selectors: the first below 1, the last above the
        count; -1 when there is none. */
    static int selectorIndexFor (float value, int selectorCount);

    /** The first of `selectors` whose bounds hold `bounds` entirely, or null. */
    static ResizableImageComponent* selectorHolding (juce::Rectangle<int> bounds,
                                                     const std::vector<ResizableImageComponent*>& selectors);

    AnalogPluginProcessor& analogProcessor;
    juce::RectanglePlacement backgroundPlacement { juce::RectanglePlacement::centred };
    std::unique_ptr<ResizableImageBackgroundComp> keyboardBackPanel;
    KRMidiKeyboardComp keyboard;
    juce::Image panelPicture2x;

    /** The section selectors, in binding order: Amp1, Amp2, Filter1, Filter2,
        LFO1, LFO2, Master, Osc1, Osc2, Vibrato. */
    std::vector<ResizableImageComponent*> selectorButtons;
    std::map<ResizableImageComponent*, LCDDisplayComp*> pageForSelector;
    /** The pages by section name; "LFO1" and "LFO2" share one page, as do
        "Master" and "Vibrato". */
    std::map<juce::String, LCDDisplayComp*> pages;
    /** Each page once; owned. */
    juce::OwnedArray<LCDDisplayComp> pageList;
    std::unique_ptr<ResizableImageBackgroundComp> lcdBackground;
    juce::Button* lfo1SyncButton = nullptr;
    juce::Button* lfo2SyncButton = nullptr;
    /** LP, LP_type2, BP, BP_type2, HP, HP_type2, Formant, Formant_type2. */
    std::array<ResizableImageComponent*, 8> filter1ModeButtons {}, filter2ModeButtons {};

private:
    /** Builds the panel while `picture2x` (which becomes `panelPicture2x`)
        is being decoded. */
    VelmoraMainComponent (AnalogPluginProcessor& processor, juce::Image picture2x);

    void setUpKeyboard();
    void makePages();
    void attachSelectors();
    void placeHolder (ResizableImageBackgroundComp& holder, juce::Rectangle<float> area);
    void showPageOf (ResizableImageComponent* selector);
    void selectPageByPress (ResizableImageComponent& control);
    void updateLfoRateUI (const juce::String& syncId, const juce::String& freeId, const juce::String& syncedId,
                          juce::Button* syncButton);
    juce::Button* findLfoSyncButton (const juce::String& syncId);

    void learnByPress (ResizableImageComponent* control, ExtendedUIOverlayComp* overlay);
    void assignMacroByPress (ResizableImageComponent* control, ExtendedUIOverlayComp* overlay);
    void moveToSelectedMacro (const juce::String& id, const juce::String& name);
    /** Clears every control's mapping marks, then marks again from the trees. */
    void remarkControls();
    /** After an assignment by press: Map buttons off, macro list and marks
        refreshed. */
    void endMacroAssignment();
    /** The first macro (0..3) whose Map button is on, or -1. */
    int selectedMacroIndex() const;
    bool isInAnyMacro (const juce::String& id) const;

    juce::Value presetChanged, midiActivity;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraMainComponent)
};
