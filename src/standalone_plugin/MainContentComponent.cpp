/*
 * Hosts the processor's editor and keeps this component's size equal to the editor's, with a
 * notice label laid over the bottom edge. The editor's own moves and resizes arrive through
 * componentMovedOrResized, which sets resizingFromEditor so that the resized call it triggers only
 * repositions the editor. Any other resize goes through fitEditor, which hands the new area to the
 * editor's constrainer. Changes to the notice value reach valueChanged, which shows or hides the
 * label.
 */
#include "standalone_plugin/MainContentComponent.h"

#include "rui_components/Palette.h"

namespace standalone
{
MainContentComponent::MainContentComponent (juce::AudioProcessor& processorToShow)
    : processor (processorToShow)
{
    noticeLine.setColour (juce::Label::backgroundColourId, palette::accentButton);
    noticeLine.setColour (juce::Label::textColourId, palette::black);
    noticeLine.setJustificationType (juce::Justification::centred);
    noticeLine.applyFontHeight (16.0f);
    // Added but not made visible: the line stays hidden until valueChanged sees text in the
    // notice.
    addChildComponent (noticeLine);
    notice.addListener (this);
    if (processor.hasEditor())
        editor.reset (processor.createEditorIfNeeded());
    else
        editor = std::make_unique<juce::GenericAudioProcessorEditor> (processor);

    // createEditorIfNeeded may give null; the component then stays empty and unsized, and the
    // destructor and fitEditor skip the editor.
    if (editor == nullptr)
        return;

    editor->addComponentListener (this);
    // Called once by hand so that the component takes the editor's size before showing it; the
    // flag set inside keeps the resulting resized call from pushing bounds back onto the editor.
    componentMovedOrResized (*editor, false, true);
    addAndMakeVisible (*editor);

    const auto area = getSizeToContainEditor();
    setSize (area.getWidth(), area.getHeight());
}

MainContentComponent::~MainContentComponent()
{
    notice.removeListener (this);

    if (editor == nullptr)
        return;

    editor->removeComponentListener (this);
    // The processor is told first, so that it no longer holds the editor as its active one when
    // the editor is deleted.
    processor.editorBeingDeleted (editor.get());
    editor = nullptr;
}

juce::Rectangle<int> MainContentComponent::getSizeToContainEditor() const
{
    // The editor's bounds mapped into this component's space, so a scaled editor yields its
    // on-screen size; callers use only the width and height. Requires a non-null editor.
    return getLocalArea (editor.get(), editor->getLocalBounds());
}

void MainContentComponent::valueChanged (juce::Value&)
{
    const auto text = notice.toString();
    noticeLine.setText (text, juce::dontSendNotification);
    noticeLine.setVisible (text.isNotEmpty());
    // toFront keeps the line over the editor, which was added as a child after it.
    noticeLine.toFront (false);
}

juce::Rectangle<int> MainContentComponent::noticeArea() const
{
    auto area = getLocalBounds().removeFromBottom (noticeHeight);

    if (editor == nullptr)
        return area;

    // Short of the editor's resize corner, which stays the editor's to drag.
    for (auto* child : editor->getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child); corner != nullptr && corner->isVisible())
            area.setRight (juce::jmin (area.getRight(), getLocalArea (editor.get(), editor->getLocalBounds().removeFromRight (corner->getWidth())).getX()));

    return area;
}

void MainContentComponent::resized()
{
    fitEditor();
    noticeLine.setBounds (noticeArea());
}

void MainContentComponent::fitEditor()
{
    if (editor == nullptr)
        return;

    // (0, 0) of this component, in the editor's own (possibly scaled) space.
    const auto target = juce::Point<float>().transformedBy (editor->getTransform().inverted());

    // The editor already set this size itself, so only its top-left is reset to this component's
    // origin.
    if (resizingFromEditor)
    {
        editor->setTopLeftPosition (target.roundToInt());
        return;
    }

    // This component's area in the editor's coordinates: for example, a 1000x600 component over an
    // editor scaled by 2 gives 500x300.
    const auto newBounds = editor->getLocalArea (this, getLocalBounds().toFloat())
                               .withPosition (target)
                               .toNearestInt();

    auto* constrainer = editor->getConstrainer();

    if (constrainer == nullptr)
    {
        editor->setBounds (newBounds);
        return;
    }

    // An edge counts as dragged when it moved and its opposite edge did not. For example, a frame
    // dragged at the bottom-right keeps x and y, so only bottom and right are reported as
    // stretching.
    const auto current = editor->getBounds();
    const auto yMoved = newBounds.getY() != current.getY();
    const auto xMoved = newBounds.getX() != current.getX();
    const auto bottomMoved = newBounds.getBottom() != current.getBottom();
    const auto rightMoved = newBounds.getRight() != current.getRight();

    constrainer->setBoundsForComponent (editor.get(), newBounds,
                                        yMoved && ! bottomMoved,
                                        xMoved && ! rightMoved,
                                        ! yMoved && bottomMoved,
                                        ! xMoved && rightMoved);
}

void MainContentComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    // Restored on return; it also covers the resized call that setSize makes before returning.
    const juce::ScopedValueSetter<bool> editorDriven (resizingFromEditor, true);

    const auto area = getSizeToContainEditor();
    setSize (area.getWidth(), area.getHeight());
}
}
