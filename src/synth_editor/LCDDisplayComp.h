#pragma once

#include "synth_editor/HiddenParameterControls.h"
#include "synth_editor/LCDDisplayChildComp.h"
#include "synth_editor/LCDDisplayComboBox.h"
#include "synth_editor/LCDDisplayCompLookAndFeel.h"
#include "synth_editor/LCDDisplayLabel.h"
#include "synth_editor/LCDDisplayNumberBox.h"

#include <memory>
#include <vector>

class AnalogPluginProcessor;

/** The frame of every page of the editor's display.

    A page places its widgets as rectangles in a fixed design space
    (`designArea`, the main panel's canvas) and the frame scales them into the
    page whenever the page is laid out: the design space is fitted, centred,
    into `displayArea`, and every widget of `childComps` takes the scale. The
    main panel writes both areas before it sizes the page.

    The frame draws the display picture, darkens the whole page and blocks its
    clicks while the page's section is switched off (the parameter
    `pageName` + " Enabled", when there is one), never lets a widget under a
    cover take the keyboard focus, and calls `updateUIFromEngine`
    each time the preset store announces a preset or parameter change, so a
    page always shows the current values.

    The keys go only to a control that shows it has them: of a page's
    controls only the number boxes take them, and frame themselves while
    they do (the drop-down boxes and switches never take them). A click on
    anything else of the page (a heading, a drawing, a drop-down box, a
    switch, the page's face) leaves them with the box of the page that has
    them, or gives them to the first box the player can see.

    A derived page creates its widgets, sets their design rectangles, adds them
    to `childComps` and as children, and binds them; it never positions them.
    What a page writes into its boxes and hidden sliders it writes with a
    synchronous notification, so the parameter has the value before any
    refresh can run (see `HiddenSlider`). Message thread only. */
class LCDDisplayComp : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       private juce::Value::Listener
{
public:
    LCDDisplayComp (const juce::String& name, AnalogPluginProcessor& processor);
    ~LCDDisplayComp() override;

    /** Enabled: the cover shrinks to nothing. Disabled: the cover comes to the
        front over the whole page. */
    virtual void setUIEnabled (bool enabled);

    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    /** Brings the page's own controls (drawings, drop-down boxes, hidden
        sliders) to the parameters' current values. Nothing in the frame. */
    virtual void updateUIFromEngine() {}

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The focus order of the page's widgets: it passes over every widget
        under a cover (see `isCovered`). */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** Takes the keys from a widget under a cover that got them anyway. */
    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** True while `widget` is a descendant of the page and lies under one of
        the page's covers, or under the mapping overlay a mapping mode shows
        over its widget. */
    bool isCovered (const juce::Component& widget) const;

    AnalogPluginProcessor& processor;
    const juce::String pageName;

    /** Declared first: it must outlive every widget that draws with it. */
    LCDDisplayCompLookAndFeel lcdLookAndFeel;

    /** Every cover `makeCover` made, the frame's own among them (a derived
        page's go before the frame does). Declared before the widgets: one
        that goes with the keyboard focus makes the framework ask the page's
        focus order, which reads the covers. */
    std::vector<juce::Component::SafePointer<juce::Label>> covers;

    std::vector<std::shared_ptr<LCDDisplayChildComp>> childComps;

    /** The number boxes' attachments; declared after the widgets, so they go first. */
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> boxAttachments;

    bool uiEnabled = true;

    /** Follows `pageName` + " Enabled" when that parameter exists; never shown. */
    HiddenButton enabled { "Enabled" };

    /** What a press on a cover does, for every cover of the page: it takes
        the keys from the page, whose widgets it hides. Declared before the
        covers, so it outlives them. */
    struct CoverPress final : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent& e) override;
    };

    CoverPress coverPress;
    juce::Label disabledCover;
    juce::Image displayImage;

    juce::Rectangle<float> designArea, displayArea;
    juce::RectanglePlacement placement { juce::RectanglePlacement::centred };
    juce::Point<float> layoutOffset, layoutScale { 1.0f, 1.0f };

    /** The parameter `id`; an identifier the processor does not have is a
        programming error and throws std::out_of_range. */
    juce::RangedAudioParameter& parameter (const juce::String& id) const;

protected:
    // Building a page: each call creates a widget at its design rectangle, adds
    // it as a visible child and to `childComps`.

    LCDDisplayLabel& addLabel (const juce::String& text, juce::Rectangle<int> bounds);
    void addSeparator (int picture, juce::Rectangle<int> bounds);

    /** A number box bound to parameter `id`, with a mapping overlay named `id`. */
    LCDDisplayNumberBox& addNumberBox (juce::Rectangle<int> bounds, const juce::String& id, const juce::String& suffix = {});

    /** A time box bound to parameter `id`, with a mapping overlay named `id`.
        `name` "sustainTime" makes it read its value as seconds. */
    LCDDisplayNumberBox& addTimeBox (juce::Rectangle<int> bounds, const juce::String& id, const juce::String& name = {});

    /** A drop-down box with `items` (ids 1..n), the one at `selectedIndex`
        selected, this page as its listener and a mapping overlay named after
        parameter `id`, which `hidden` is bound to (the page as its listener
        when `listenToSlider`). */
    LCDDisplayComboBox& addComboBox (juce::Rectangle<int> bounds, const juce::StringArray& items, int selectedIndex,
                                     HiddenSlider& hidden, const juce::String& id, bool listenToSlider = false);

    /** Adds `widget` as a visible child with its design rectangle. */
    template <typename Widget>
    Widget& place (std::shared_ptr<Widget> widget, juce::Rectangle<int> bounds)
    {
        widget->designBounds = bounds;
        addAndMakeVisible (*widget);
        childComps.push_back (widget);
        return *widget;
    }

    /** Makes `cover` a darkening, click-blocking cover of this page (hidden
        until `showCover` gives it an area). A press on it leaves no widget of
        the page with the keyboard focus: the keys change only what the player
        can see has them. */
    void makeCover (juce::Label& cover);

    /** Makes the section's cover, binds its follower to the parameter it is
        named after and listens to it. */
    void bindSection (SectionSwitch& section);

    /** Brings `cover` to the front over `area` when `show`, taking the
        keyboard focus from a widget it hides; shrinks it to nothing otherwise. */
    static void showCover (juce::Label& cover, bool show, juce::Rectangle<int> area);

private:
    void valueChanged (juce::Value&) override;

    /** Binds `box` to parameter `id`, showing the engine's value of it, with
        a mapping overlay named `id`. */
    void bindBox (LCDDisplayNumberBox& box, const juce::String& id);

    juce::Value presetChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDDisplayComp)
};
