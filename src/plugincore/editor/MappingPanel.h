#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <span>

namespace KRPluginCore
{
class AudioProcessorBase;
}

/** What the MIDI-learn panel and the macro-mapping panel have in common: a
    list of mapping rows under a row of column titles on a dark body, and a
    handle drawn under it while the processor holds any assignment.

    A panel type owns its list model and its titles, places the body and the
    titles and says when there are assignments; the list's set-up, the end
    of the layout and the painting are here. Message thread only. */
class MappingPanel : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ChangeBroadcaster
{
public:
    ~MappingPanel() override;

    void paint (juce::Graphics& g) override;

    KRPluginCore::AudioProcessorBase& processor;
    juce::Image handlePicture;
    juce::ListBox listBox;
    juce::Font headerFont;
    juce::Rectangle<float> outerPanel, innerPanel;

protected:
    /** The handle lies `handleTop` of the panel's height down and is
        `handleThickness` of its length thick. */
    MappingPanel (KRPluginCore::AudioProcessorBase& processor, double handleTop, double handleThickness);

    /** Makes the list (showing `model`) and then `titles`, showing `texts`,
        visible children. Called once by the panel type's constructor; the
        titles must live as long as the panel. */
    void setUpList (juce::ListBoxModel& model, std::span<juce::Label> titles, const juce::StringArray& texts);

    /** True while the processor holds any assignment of the panel's kind. */
    virtual bool hasAssignments() const = 0;

    /** The end of a layout, once the body and the titles are placed: the
        titles take the header font, the list its place with rows
        `rowHeight` high, and while there are assignments the parent lays
        itself out again. */
    void finishLayout (int rowHeight);

private:
    const double handleTop, handleThickness;
    std::span<juce::Label> titles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingPanel)
};
