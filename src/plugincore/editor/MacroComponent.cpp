/*
 * Builds and lays out the macro strip: four rotary dials attached to the processor's macro
 * parameters, name labels backed by the macro map's label tree, and four radio Map buttons plus a
 * show toggle. Toggling master mode shows or hides the Map buttons and label editing and lays out
 * the parent again. Map clicks and label edits update the main component's Map flags or the
 * processor's macro map, and notify the editor through action messages and the owning panel
 * through change messages. The layout scales with the component's width and height.
 */
#include "plugincore/editor/MacroComponent.h"

#include "plugincore/editor/BaseGuiStates.h"
#include "plugincore/editor/GuiMessages.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "plugincore/processor/BaseParameters.h"
#include "plugincore/processor/MacroMap.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/KRFonts.h"
#include "rui_components/Palette.h"

namespace states = KRBaseGuiStates;

const std::array<juce::String, 4>& MacroComponent::defaultNames()
{
    return KRUtilities::MacroMap::defaultLabels;
}

MacroComponent::MacroComponent (KRPluginCore::AudioProcessorBase& p, MainComponent& owner)
    : processor (p),
      mainComponent (owner),
      dials ({ &dial1, &dial2, &dial3, &dial4 }),
      dialLabels ({ &label1, &label2, &label3, &label4 }),
      mapButtons ({ &mapButton1, &mapButton2, &mapButton3, &mapButton4 }),
      labelFont (rui_components::KRFonts::getMyriadProFont())
{
    for (auto* dial : dials)
    {
        addAndMakeVisible (dial);
        dial->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        dial->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial->setRange (0.0, 64.0, 0.01);
        dial->setLookAndFeel (&dialLookAndFeel);
    }

    for (int i = 0; i < dialLabels.size(); ++i)
    {
        auto* label = dialLabels[i];
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centred);
        // The shared font gets this height before each label copies it; resized later sets it from
        // the width.
        labelFont.setHeight (12.0f);
        label->setFont (labelFont);
        label->setColour (juce::Label::textColourId, palette::macroDialLabel);
        // Each label's callback carries its position, so labelEdited knows which macro to rename.
        label->onTextChange = [this, i] { labelEdited (i); };
    }

    // The show toggle starts off, so this first call leaves the labels read-only before their
    // names are loaded.
    applyMasterMode();
    updateDialLabelNames();

    for (int i = 0; i < mapButtons.size(); ++i)
    {
        auto* button = mapButtons[i];
        addAndMakeVisible (button);
        button->setButtonType (MacroButtonComp::mapButtonType);
        button->setClickingTogglesState (true);
        // Radio group 1 is shared by the four Map buttons, so turning one on turns the others off.
        button->setRadioGroupId (1);
        button->onClick = [this, i] { mapClicked (i); };
    }

    addAndMakeVisible (showToggle);
    showToggle.setButtonType (MacroButtonComp::showToggleType);
    showToggle.onClick = [this] { showClicked(); };

    // Runs again now that the Map buttons exist, so they are hidden and disabled outside master
    // mode.
    applyMasterMode();
    layOutWithParent();

    const auto& parameters = processor.parametersById;
    const juce::String macroIds[] = { KRBaseParameters::macro1ID, KRBaseParameters::macro2ID,
                                      KRBaseParameters::macro3ID, KRBaseParameters::macro4ID };

    // Attachment i binds dial i to macro i + 1; the IDs are listed in the same order as the dials.
    for (size_t i = 0; i < dialAttachments.size(); ++i)
        dialAttachments[i] = std::make_unique<juce::SliderParameterAttachment> (*parameters.at (macroIds[i]),
                                                                                *dials[(int) i], nullptr);
}

MacroComponent::~MacroComponent()
{
    // The dials drop the member look-and-feel before it is destroyed along with the other members.
    for (auto* dial : dials)
        dial->setLookAndFeel (nullptr);

    dials.clear();
    dialLabels.clear();
    mapButtons.clear();

    // The attachments are released inside the body, while the dials they drive still exist.
    for (auto& attachment : dialAttachments)
        attachment.reset();
}

void MacroComponent::updateDialLabelNames()
{
    const auto& labels = processor.macroMap.macroLabelsTree;
    const auto& groups = processor.macroMap.macroGroups;

    // Only positions present in both the label tree and the four labels are updated; a tree with 2
    // entries leaves labels 3 and 4 unchanged.
    for (int i = 0; i < juce::jmin (labels.getNumProperties(), dialLabels.size()); ++i)
    {
        // A macro counts as assigned when its group holds any parameter.
        const auto assigned = ! groups[(size_t) i].parameters->empty();
        const auto text = assigned ? labels.getProperty (labels.getPropertyName (i)).toString()
                                   : defaultNames()[(size_t) i] + "(NA)";
        dialLabels[i]->setText (text, juce::dontSendNotification);
    }
}

void MacroComponent::renameMacro (KRUtilities::MacroMap& macros, int position, const juce::String& oldName,
                                  const juce::String& newName)
{
    auto& names = macros.macrosTree;

    // Every macro-tree entry whose value equals the old name takes the new one, whatever its key.
    for (int k = 0; k < names.getNumProperties(); ++k)
    {
        const auto name = names.getPropertyName (k);

        if (names.getProperty (name) == juce::var (oldName))
            names.setProperty (name, newName, nullptr);
    }

    // A state saved without labels leaves the tree short; the default names
    // stand in for the positions before the renamed one.
    auto& labels = macros.macroLabelsTree;

    // Example: a tree with 1 entry and position 2 first gets entries keyed and valued with
    // defaultNames()[1] and defaultNames()[2]; entry 2 then takes the new name.
    for (int k = labels.getNumProperties(); k <= position; ++k)
        labels.setProperty (defaultNames()[(size_t) k], defaultNames()[(size_t) k], nullptr);

    labels.setProperty (labels.getPropertyName (position), newName, nullptr);
}

void MacroComponent::labelEdited (int position)
{
    const auto& labels = processor.macroMap.macroLabelsTree;
    // A position the tree lacks gives an empty old name.
    const auto oldName = position < labels.getNumProperties() ? labels.getProperty (labels.getPropertyName (position)).toString()
                                                              : juce::String();

    renameMacro (processor.macroMap, position, oldName, dialLabels[position]->getText());
    // Tells the owning panel that a macro was renamed.
    sendChangeMessage();
}

bool MacroComponent::registerEditor()
{
    auto* editor = findParentComponentOfClass<KRPluginCore::PluginEditorBase>();

    if (editor == nullptr)
        return false;

    addActionListener (editor);
    return true;
}

void MacroComponent::mapClicked (int position)
{
    // Without an editor above this panel the click goes no further, and the Map flag is not
    // updated either.
    if (! registerEditor())
        return;

    auto& button = *mapButtons[position];
    // The GUI-state message goes out first; then the main component's Map flag for this position
    // mirrors the button, and a change message follows only when the macro has been chosen.
    KRGuiMessages::sendGuiStateChangeMessage (button, states::MacroMapping, states::MacroHeader, *this);
    *mainComponent.macroMapFlagPointers[(size_t) position] = button.getToggleState();

    if (button.getToggleState())
        sendChangeMessage();
}

void MacroComponent::showClicked()
{
    // The result is ignored: the toggle's other effects take place even when no editor is found.
    registerEditor();

    // Leaving master mode turns every Map button off with notification, so each one runs
    // mapClicked and clears its flag.
    if (! showToggle.getToggleState())
        for (auto* button : mapButtons)
            button->setToggleState (false, juce::sendNotification);

    applyMasterMode();
    layOutWithParent();
    KRGuiMessages::sendGuiStateChangeMessage (showToggle, states::MacroMasterMapping, states::MacroHeader, *this);
}

void MacroComponent::applyMasterMode()
{
    const auto master = showToggle.getToggleState();

    for (auto* button : mapButtons)
    {
        // The Map buttons are visible and enabled only in master mode.
        button->setVisible (master);
        button->setEnabled (master);
    }

    for (auto* label : dialLabels)
    {
        // In master mode a single click starts editing, and the outline marks the labels as
        // editable.
        label->setEditable (master, false, false);
        label->setColour (juce::Label::outlineColourId, master ? palette::macroDialLabel : palette::clear);
    }
}

void MacroComponent::layOutWithParent()
{
    // This strip is laid out first; then the parent's resized runs and the parent is repainted.
    resized();

    if (auto* parent = getParentComponent())
    {
        parent->resized();
        parent->repaint();
    }
}

void MacroComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::mappingPanel);
}

void MacroComponent::resized()
{
    const auto w = static_cast<double> (getWidth());
    const auto h = static_cast<double> (getHeight());
    area = getLocalBounds().toFloat();

    // The labels' editing follows the master mode on every layout pass.
    applyMasterMode();

    // Example at 500 x 100: the dials are 60 square at y 5, with x at 25, 109, 193 and 277, each
    // step being 1.4 dial sizes.
    const auto size = static_cast<int> (0.6 * h);
    const auto y = static_cast<int> (0.05 * h);
    auto x = static_cast<int> (0.05 * w);

    for (auto* dial : dials)
    {
        dial->setBounds (x, y, size, size);
        x = static_cast<int> (x + 1.4 * size);
    }

    for (int i = 0; i < dialLabels.size(); ++i)
    {
        const auto& dial = *dials[i];
        // The label font scales with the width, to 15 at a width of 500; each label starts 95% of
        // the way down its dial and, for a 60 dial, is 19 high.
        labelFont.setHeight (static_cast<float> (0.03 * w));
        dialLabels[i]->setFont (labelFont);
        dialLabels[i]->setBounds (dial.getX(), dial.getY() + static_cast<int> (0.95f * static_cast<float> (dial.getHeight())),
                                  dial.getWidth(), static_cast<int> (0.33f * static_cast<float> (dial.getHeight())));
    }

    // Buttons are 10% of the width wide and half that high, so 50 x 25 at a width of 500; the show
    // toggle sits at 90% of the width.
    const auto buttonSize = 0.1 * w;
    const auto buttonWidth = static_cast<int> (buttonSize);
    const auto buttonHeight = static_cast<int> (0.5 * buttonSize);

    showToggle.setBounds (static_cast<int> (0.9f * static_cast<float> (w)), static_cast<int> (0.05 * h), buttonWidth, buttonHeight);

    // The Map buttons share one row 1.3 dial heights below the first dial's top (83 in the
    // example), each shifted right by 22% of its dial's width.
    const auto mapY = static_cast<int> (dial1.getY() + 1.3 * dial1.getHeight());

    for (int i = 0; i < mapButtons.size(); ++i)
    {
        const auto& dial = *dials[i];
        mapButtons[i]->setBounds (dial.getX() + static_cast<int> (0.22f * static_cast<float> (dial.getWidth())), mapY,
                                  buttonWidth, buttonHeight);
    }
}
