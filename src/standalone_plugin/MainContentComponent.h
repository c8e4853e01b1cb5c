#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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

    It owns the editor; on deletion it stops listening to it and makes the
    processor forget it before deleting it. Message thread only.
*/
class MainContentComponent final : public juce::Component,
                                   private juce::ComponentListener
{
public:
    /** Takes the processor's active editor, or a new one from
        `createEditor` (recorded as the active one), or a generic editor for a
        processor that has none. */
    explicit MainContentComponent (juce::AudioProcessor& processor);
    ~MainContentComponent() override;

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    void resized() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    juce::Rectangle<int> getSizeToContainEditor() const;

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingFromEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
}
