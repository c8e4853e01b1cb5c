#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "rui_components/KRLabel.h"

#include <memory>

namespace standalone
{
/** The main window's content: it shows the processor's editor and keeps its
    own size equal to the editor's, so that the window (which resizes to fit
    its content) follows the editor.

    Two directions of resizing meet here:
    - the window is resized (frame drag, maximise): the editor gets the new
      area through its own bounds constrainer, with the dragged edges
      reported as stretching;
    - the editor resizes itself: the component takes the editor's size while
      the editor-driven flag is set, so the editor is not pushed back.

    Over the editor's bottom edge it shows the notice (`getNotice`, text)
    while there is one: a line about the devices the player should know of
    while it holds (why nothing plays). It covers the editor's status bar,
    whose help lines can wait, up to the editor's resize corner, which stays
    free to drag.

    It owns the editor; on deletion it stops listening to it and makes the
    processor forget it before deleting it. Message thread only.
*/
class MainContentComponent final : public juce::Component,
                                   private juce::ComponentListener,
                                   private juce::Value::Listener
{
public:
    /** Takes the processor's active editor, or a new one from
        `createEditor` (recorded as the active one), or a generic editor for a
        processor that has none. */
    explicit MainContentComponent (juce::AudioProcessor& processor);
    ~MainContentComponent() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** The notice's text; empty: none is shown. Refer it to the value that
        says what to show. */
    juce::Value& getNotice() noexcept { return notice; }

    /** The line that shows the notice (hidden while there is none). */
    const juce::Label& getNoticeLine() const noexcept { return noticeLine; }

    static constexpr int noticeHeight = 30;

    void resized() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void valueChanged (juce::Value&) override;
    juce::Rectangle<int> getSizeToContainEditor() const;
    juce::Rectangle<int> noticeArea() const;
    void fitEditor();

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingFromEditor = false;
    juce::Value notice { juce::var (juce::String()) };
    KRLabel noticeLine { "deviceNotice", {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
}
