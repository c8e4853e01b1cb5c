/*
 * Builds the front panel once: the keyboard and display holders, the keyboard, the parameter
 * bindings and listeners, the filter-mode button pairs, the LFO sync buttons, the display pages
 * and the section selectors, and then shows the page the section parameter names. The order
 * matters: the pages must exist before `attachSelectors` maps each selector to one, and
 * `updateLCDCompUI` runs last, once `selectorButtons` is filled. Layout fits the design canvas
 * into the inner area and places the holders first, since the keyboard and the pages take the
 * holders' float bounds. The destructor removes each listener before the pages, which own the
 * overlays, are freed.
 */
#include "synth_editor/VelmoraMainComponent.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MissingResourcesAlert.h"
#include "folders/PluginUtilis.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "rui_components/GuiFactory.h"
#include "rui_components/KeysRule.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/Palette.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "synth_editor/LCDAmpComp.h"
#include "synth_editor/LCDFilterComp.h"
#include "synth_editor/LCDLfoComp.h"
#include "synth_editor/LCDOscComp.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

namespace
{
// The skin's pictures are looked up in this folder's Images subfolder. The constructor checks this
// folder's name before it shows the missing-resources alert.
juce::File resourcesFolder()
{
    return PluginUtilis::Singleton::getInstance().getResourcesDirectory();
}

juce::File panelPictureFile (const juce::String& name)
{
    return resourcesFolder().getChildFile ("Images").getChildFile (name);
}

// Controls whose name starts with this are section selectors. The text after the name's last
// underscore names the section, so a name ending in "_Osc1" selects the Osc1 page.
const juce::String sectionSelectorId { "1group_Selection" };

/** The mode buttons of one filter, in pairs of the two slopes of each kind. */
std::array<ResizableImageComponent*, 8> filterModeButtons (GuiFactory* factory, const juce::String& filter)
{
    // A null slot stays null when there is no factory or no button was built for it, and
    // `updateFilterModeUI` skips any pair that holds a null.
    std::array<ResizableImageComponent*, 8> buttons {};

    if (factory == nullptr)
        return buttons;

    size_t i = 0;

    for (const auto* kind : { "LP", "BP", "HP", "Formant" })
    {
        for (const auto* slope : { "", "_type2" })
        {
            // Each key is the filter, " Mode_", the kind and the slope. For example, "Filter1"
            // with BP and the second slope gives "Filter1 Mode_BP_type2", which lands in slot 3.
            const auto found = factory->createdComponents.find (filter + " Mode_" + kind + slope);
            buttons[i++] = found != factory->createdComponents.end() ? found->second : nullptr;
        }
    }

    return buttons;
}
} // namespace

// The 2x picture is drawn at the first paint: it is decoded on a thread of its
// own while the rest of the panel is built.
VelmoraMainComponent::VelmoraMainComponent (AnalogPluginProcessor& p)
    : VelmoraMainComponent (p, LazyPicture::decodingInBackground (panelPictureFile ("Background/background_2x.png")))
{
}

VelmoraMainComponent::VelmoraMainComponent (AnalogPluginProcessor& p, juce::Image picture2x)
    // The 1x picture's size is the design canvas; its pixels are never drawn.
    : MainComponent (p, LazyPicture::whenUsed (panelPictureFile ("Background/background.png"))),
      analogProcessor (p),
      keyboard (p.keyboardState, juce::KeyboardComponentBase::horizontalKeyboard)
{
    // Without its resources folder the program stands in the shared documents
    // folder for it: nothing of the skin can be found.
    if (resourcesFolder().getFileName() != "Resources")
        KRPluginCore::showMissingResourcesAlert();

    panelPicture2x = std::move (picture2x);

    // The holders only tell where their pictures go; the keyboard and the
    // pages draw there.
    keyboardBackPanel = std::make_unique<ResizableImageBackgroundComp> ("keyboardBackPanel", p.guiXmlParser, p.guiFactory.get());
    addChildComponent (*keyboardBackPanel);
    // Both holders, the keyboard and the pages read the same design area, so each of them maps
    // from one canvas into the panel.
    keyboardBackPanel->sourceArea = getDesignArea();

    // The keyboard is added after the keyboard holder, so it lies above the back panel in the
    // child order.
    setUpKeyboard();

    lcdBackground = std::make_unique<ResizableImageBackgroundComp> ("lcdDisplay", p.guiXmlParser, p.guiFactory.get());
    addChildComponent (*lcdBackground);
    lcdBackground->sourceArea = getDesignArea();

    linkParamsWithAttachments();
    addKeyListener (this);

    // Of the panel's controls only the display's number boxes take the keys
    // (KeysRule): a click on the panel outside the display leaves them with
    // the panel itself, where they change nothing.
    setWantsKeyboardFocus (true);
    KeysRule::letHold (*this);

    // Marks each control from the current MIDI and macro maps. The radio controls get the same
    // marking in `attachSelectors`.
    for (auto* control : allControls)
    {
        control->addChangeListener (this);
        initMaps (control);
    }

    filter1ModeButtons = filterModeButtons (p.guiFactory.get(), "Filter1");
    filter2ModeButtons = filterModeButtons (p.guiFactory.get(), "Filter2");
    // Applies the current filter modes once; later changes arrive through `valueChanged`.
    updateFilterModeUI();

    // A missing sync control leaves the pointer null, so that LFO gets no listener. The destructor
    // and the rate updates both check for null.
    if ((lfo1SyncButton = findLfoSyncButton ("LFO1 Sync")) != nullptr)
    {
        lfo1SyncButton->addListener (this);
        updateLfo1RateUI();
    }

    if ((lfo2SyncButton = findLfoSyncButton ("LFO2 Sync")) != nullptr)
    {
        lfo2SyncButton->addListener (this);
        updateLfo2RateUI();
    }

    // The pages come before the selectors: `attachSelectors` looks each section up in `pages` and
    // makes an empty page only for a section that has none.
    makePages();
    attachSelectors();

    // Both values refer to the processor's values, so a change made there reaches `valueChanged`
    // here.
    presetChanged.referTo (p.presetChangedValue);
    presetChanged.addListener (this);
    midiActivity.referTo (p.midiActivityValue);
    midiActivity.addListener (this);

    // An edited mapping list re-marks the controls.
    midiHeader.addChangeListener (this);
    mappingHeader.addChangeListener (this);

    // The mapping overlays of the pages' widgets (they register themselves).
    for (auto* overlay : ExtendedCompMappingManager::getInstance().overlayList)
        if (isParentOf (overlay))
            overlay->addChangeListener (this);

    // This runs last because it indexes `selectorButtons`, which `attachSelectors` has just
    // filled.
    updateLCDCompUI();
}

VelmoraMainComponent::~VelmoraMainComponent()
{
    removeKeyListener (this);
    presetChanged.removeListener (this);
    midiActivity.removeListener (this);
    midiHeader.removeChangeListener (this);
    mappingHeader.removeChangeListener (this);

    for (auto* control : allControls)
        control->removeChangeListener (this);

    for (auto* button : { lfo1SyncButton, lfo2SyncButton })
        if (button != nullptr)
            button->removeListener (this);

    // Only an existing registry is walked, and its overlays drop this listener before the pages
    // that own them are freed.
    if (auto* manager = ExtendedCompMappingManager::getInstanceIfExists())
        for (auto* overlay : manager->overlayList)
            overlay->removeChangeListener (this);

    // The widgets own their overlays, which leave the registry as they go.
    pageForSelector.clear();
    // The two maps hold only raw page pointers, so they are cleared before `pageList` deletes the
    // pages.
    pages.clear();
    pageList.clear();
    ExtendedCompMappingManager::deleteInstanceIfUnused();
}

void VelmoraMainComponent::setUpKeyboard()
{
    using Keys = juce::MidiKeyboardComponent;
    // Every listed keyboard colour gets the same palette colour.
    const int colours[] = { Keys::whiteNoteColourId, Keys::blackNoteColourId, Keys::keySeparatorLineColourId,
                            Keys::mouseOverKeyOverlayColourId, Keys::keyDownOverlayColourId, Keys::textLabelColourId,
                            Keys::shadowColourId, Keys::upDownButtonBackgroundColourId, Keys::upDownButtonArrowColourId };

    for (const auto colour : colours)
        keyboard.setColour (colour, palette::clearWhite);

    // Notes 36 to 96 run from C to C across five octaves, which is 35 white keys plus the top C,
    // 36 in all. `resized` divides the back panel's width by this count.
    keyboard.setAvailableRange (36, 96);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOctaveForMiddleC (4);
    keyboard.setKeyPressBaseOctave (5);

    // Letters typed into a name field must never play notes.
    keyboard.clearKeyMappings();

    keyboard.sourceArea = getDesignArea();

    if (analogProcessor.guiFactory != nullptr)
        keyboard.setParser (analogProcessor.guiXmlParser, *analogProcessor.guiFactory);

    // This is only a starting width; `resized` replaces it with one derived from the back panel.
    keyboard.setKeyWidth (30.0f);
    keyboard.setBlackNoteLengthProportion (0.6432f);
    addAndMakeVisible (keyboard);
}

juce::Button* VelmoraMainComponent::findLfoSyncButton (const juce::String& syncId)
{
    // A sync control is either an image button, whose inner button is returned, or a holder of a
    // plain button. Anything else gives null.
    const auto found = sliderMap.find (syncId);

    if (found == sliderMap.end())
        return nullptr;

    if (auto* button = dynamic_cast<ResizableImageButtonComp*> (found->second))
        return &button->innerButton;

    return dynamic_cast<juce::Button*> (found->second->getOwnedComponent());
}

void VelmoraMainComponent::makePages()
{
    // Every section listed with a page maps to that one page in `pages`, and `pageList` takes
    // ownership of the page once.
    const auto add = [this] (std::unique_ptr<LCDDisplayComp> page, std::initializer_list<const char*> sections) {
        page->designArea = getDesignArea();
        addChildComponent (*page);

        for (const auto* section : sections)
            pages[section] = page.get();

        pageList.add (page.release());
    };

    add (std::make_unique<LCDOscComp> ("Osc1", analogProcessor), { "Osc1" });
    add (std::make_unique<LCDOscComp> ("Osc2", analogProcessor), { "Osc2" });
    add (std::make_unique<LCDFilterComp> ("Filter1", analogProcessor), { "Filter1" });
    add (std::make_unique<LCDFilterComp> ("Filter2", analogProcessor), { "Filter2" });
    add (std::make_unique<LCDAmpComp> ("Amp1", analogProcessor), { "Amp1" });
    add (std::make_unique<LCDAmpComp> ("Amp2", analogProcessor), { "Amp2" });
    add (std::make_unique<LCDLfoComp> ("LFO1", analogProcessor), { "LFO1", "LFO2" });
    add (std::make_unique<LCDVibratoUnisonComp> ("Master", analogProcessor), { "Master", "Vibrato" });
}

void VelmoraMainComponent::attachSelectors()
{
    for (auto* control : radioControls)
    {
        control->addChangeListener (this);
        initMaps (control);

        // Skips non-selectors and any control already bound, so a control seen twice is listed and
        // bound only once.
        if (! control->controlName.startsWith (sectionSelectorId) || pageForSelector.count (control) != 0)
            continue;

        selectorButtons.push_back (control);

        const auto section = control->controlName.fromLastOccurrenceOf ("_", false, false);
        auto& page = pages[section];

        // A section without a page of its own shows an empty display.
        if (page == nullptr)
        {
            page = pageList.add (std::make_unique<LCDDisplayComp> (section, analogProcessor).release());
            page->designArea = getDesignArea();
            addChildComponent (*page);
        }

        pageForSelector[control] = page;
    }
}

void VelmoraMainComponent::initMaps (ResizableImageComponent* control)
{
    const auto id = control->getComponentID();

    // Keys, holders and overlays are bound to nothing.
    if (id.isEmpty())
        return;

    // Only an entry with a controller marks the control; an entry whose controller is -1 leaves
    // the control unmarked.
    for (const auto& entry : analogProcessor.midiMap.midiAssignments)
        if (entry.parameterId == id && entry.controller != -1)
            control->midiMapped = true;

    for (const auto& group : analogProcessor.macroMap.macroGroups)
        if (std::find (group.parameters->begin(), group.parameters->end(), id) != group.parameters->end())
            control->macroMapped = true;
}

//==============================================================================
void VelmoraMainComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::clear);

    const auto w = (double) getWidth(), h = (double) getHeight();
    // This is the same inner rectangle that `resized` fits the controls into. The centred
    // placement scales the picture to fit while keeping its proportions.
    g.drawImage (panelPicture2x, juce::Rectangle<double> (0.05 * w, 0.1 * h, 0.9 * w, 0.8 * h).toFloat(),
                 backgroundPlacement);
}

void VelmoraMainComponent::resized()
{
    const auto w = (double) getWidth(), h = (double) getHeight();

    // For example, an 800 x 100 panel gives an inner height of 80, below 100, so nothing moves and
    // the last layout stays.
    if (0.9 * w < 100.0 || 0.8 * h < 100.0)
        return;

    const juce::Rectangle<double> inner (0.05 * w, 0.1 * h, 0.9 * w, 0.8 * h);
    const auto area = inner.toFloat();

    placeControls (area);

    if (keyboardBackPanel != nullptr)
    {
        placeHolder (*keyboardBackPanel, area);
        const auto back = keyboardBackPanel->floatBounds;
        // The back panel spans 36 white keys. At 1080 wide each key gets 30; at 300 wide the 8.33
        // per key is under the floor of 10, so 30 is used instead.
        const auto perKey = back.getWidth() / 36.0f;
        const auto keyWidth = perKey > 10.0f ? perKey : 30.0f;

        // The key width is set only when it changes.
        if (keyboard.getKeyWidth() != keyWidth)
            keyboard.setKeyWidth (keyWidth);

        keyboard.targetArea = area;
        keyboard.setBounds (back.getSmallestIntegerContainer());
    }

    // Without a display holder this stays an empty rectangle, so every page gets zero size.
    juce::Rectangle<float> display;

    if (lcdBackground != nullptr)
    {
        placeHolder (*lcdBackground, area);
        display = lcdBackground->floatBounds;
    }

    // A page shared by two sections is placed twice with the same bounds.
    for (auto& [section, page] : pages)
    {
        page->displayArea = area;
        page->setBounds ((int) display.getX(), (int) display.getY(), (int) display.getWidth(), (int) display.getHeight());
    }
}

void VelmoraMainComponent::placeHolder (ResizableImageBackgroundComp& holder, juce::Rectangle<float> area)
{
    holder.targetArea = area;
    holder.resized();

    // A 2x picture has twice the design size in pixels, so its size is halved before scaling. For
    // example, a 400-pixel 2x picture at scale 1.5 gives 300.
    const auto d = holder.uses2x ? 2.0f : 1.0f;
    holder.setFloatBounds (holder.scaledPosition.x, holder.scaledPosition.y,
                           holder.scale.x * (float) holder.currentImage.getWidth() / d,
                           holder.scale.y * (float) holder.currentImage.getHeight() / d);
}

//==============================================================================
bool VelmoraMainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The keyboard is asked only when it lacks focus. With its key mappings cleared it reports no
    // key as handled, so the key passes on.
    return ! keyboard.hasKeyboardFocus (false) && keyboard.keyPressed (key);
}

bool VelmoraMainComponent::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Key up and down follow the same rule as key presses.
    return ! keyboard.hasKeyboardFocus (false) && keyboard.keyStateChanged (isKeyDown);
}
