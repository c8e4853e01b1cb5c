#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;

/** What the MIDI-learn rows and the macro-mapping rows share: their two
    picture buttons, the panels' handle picture, and the way from a row to the
    main panel whose controls they mark. Message thread only. */
namespace MappingRowParts
{
/** The grey waste bin of a row's delete button. */
juce::Image deletePicture();

/** The two amber triangles of a row's swap button. */
juce::Image swapPicture();

/** The grey bar a panel draws below its list while it has rows. */
juce::Image handlePicture();

/** Makes `list` (showing `model`, scrolling vertically without scroll bars,
    on a transparent background) and then the column titles, centred in
    light grey with the given texts, visible children of `panel`. */
void setUpListAndTitles (juce::Component& panel, juce::ListBox& list, juce::ListBoxModel& model,
                         juce::Label* titles, const juce::StringArray& texts);

/** The dark body of a mapping panel: `outer` filled dark, `inner` a little
    lighter, faint column rules at the left edge of every title and the
    right edge of the last two, and a rule under the titles. */
void paintPanelBody (juce::Graphics& g, juce::Rectangle<float> outer, juce::Rectangle<float> inner,
                     const juce::Array<const juce::Label*>& columnTitles);

/** Puts a panel's list over the lower 70 % of `outer`, as wide as `inner`,
    with rows `rowHeight` high (at least 1). */
void placeList (juce::ListBox& list, juce::Rectangle<float> outer, juce::Rectangle<float> inner, int rowHeight);

/** Gives a row button `picture` for all three states (opacity 1, 0.8, 1),
    scaled to the button with its proportions kept, no overlay colours, a
    click that does not toggle, and makes it a visible child of `owner`. */
void setUpButton (juce::Component& owner, juce::ImageButton& button, const juce::Image& picture);

/** The main panel shown by the editor that contains `component`, or null
    when `component` is not inside an editor. */
MainComponent* findMainComponent (juce::Component& component);

/** Gives `id`'s control on `panel` its unassigned look and clears its MIDI or
    macro mark; a parameter without a skinned control is looked for among
    the picked display-page overlays instead (the first with that name). */
void unmarkParameter (MainComponent& panel, const juce::String& id, bool macroMark);
} // namespace MappingRowParts
