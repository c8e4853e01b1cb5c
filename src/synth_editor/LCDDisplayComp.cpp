/*
 * Builds the frame that every display page derives from. Its factory calls place widgets at design
 * rectangles and bind them to the processor's parameters, and `resized` scales every widget into
 * the page. `makeCover` makes the darkening labels and lists them in `covers`, and `showCover`
 * raises or shrinks them. `isCovered` reads that list and the widgets' mapping overlays; the focus
 * traverser and `focusOfChildComponentChanged` both ask it, so a hidden widget does not keep the
 * keys. The page's Enabled parameter drives the whole-page cover through `setUIEnabled`, and the
 * processor's preset-change value triggers `updateUIFromEngine`.
 */
#include "synth_editor/LCDDisplayComp.h"

#include "rui_components/Palette.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "synth_editor/LCDDisplayVerticalSeparator.h"
#include "synth_editor/LCDMappableChildComp.h"
#include "synth_editor/UncoveredFocusTraverser.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "rui_components/LazyPicture.h"
#include "rui_components/SkinPictures.h"

LCDDisplayComp::LCDDisplayComp (const juce::String& name, AnalogPluginProcessor& owner)
    : juce::Component (name), processor (owner), pageName (name)
{
    // The frame's own cover starts with empty bounds, so it hides nothing until
    // `setUIEnabled(false)` gives it the page's area.
    makeCover (disabledCover);

    // Every page shows the same picture: the framework's cache decodes it
    // once, when the first page is drawn.
    displayImage = LazyPicture::whenUsed (SkinPictures::resolve ("Images/lcd_display_2x.png"));

    // Installed on the page so every child inherits the look; the destructor detaches it again, so
    // no child draws with it after it is gone.
    setLookAndFeel (&lcdLookAndFeel);

    // A page named "Env 1" looks up "Env 1 Enabled"; a page without such a parameter keeps
    // `uiEnabled` true here.
    if (const auto found = processor.parametersById.find (pageName + " Enabled"); found != processor.parametersById.end())
    {
        enabled.bind (*found->second, *this, this);
        // Applies the parameter's state now; `buttonClicked` only follows later changes.
        setUIEnabled (enabled.button.getToggleState());
    }

    // `presetChanged` refers to the processor's value, so a change to that value calls
    // `valueChanged`, which refreshes the page.
    presetChanged.referTo (processor.presetChangedValue);
    presetChanged.addListener (this);
}

LCDDisplayComp::~LCDDisplayComp()
{
    // Listeners are removed before the members they point into are destroyed.
    presetChanged.removeListener (this);
    enabled.button.removeListener (this);
    setLookAndFeel (nullptr);
}

juce::RangedAudioParameter& LCDDisplayComp::parameter (const juce::String& id) const
{
    return *processor.parametersById.at (id);
}

LCDDisplayLabel& LCDDisplayComp::addLabel (const juce::String& text, juce::Rectangle<int> bounds)
{
    return place (std::make_shared<LCDDisplayLabel> (text), bounds);
}

void LCDDisplayComp::addSeparator (int picture, juce::Rectangle<int> bounds)
{
    place (std::make_shared<LCDDisplayVerticalSeparator> ("separator", picture), bounds);
}

LCDDisplayNumberBox& LCDDisplayComp::addNumberBox (juce::Rectangle<int> bounds, const juce::String& id, const juce::String& suffix)
{
    auto& box = place (std::make_shared<LCDDisplayNumberBox> (id), bounds);
    // An empty suffix leaves the box's own text; otherwise `setSuffix` puts a space before it.
    if (suffix.isNotEmpty())
        box.setSuffix (suffix);

    bindBox (box, id);
    return box;
}

LCDDisplayNumberBox& LCDDisplayComp::addTimeBox (juce::Rectangle<int> bounds, const juce::String& id, const juce::String& name)
{
    // The box's name decides its unit, so a `name` of "sustainTime" makes it read seconds whatever
    // the parameter id is.
    auto& box = place (std::make_shared<LCDDisplayTimeNumberBox> (name.isNotEmpty() ? name : id), bounds);
    bindBox (box, id);
    return box;
}

void LCDDisplayComp::bindBox (LCDDisplayNumberBox& box, const juce::String& id)
{
    // The attachment keeps the slider and the parameter in step in both directions and lives in
    // `boxAttachments` as long as the page does.
    boxAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (parameter (id), box.numberBox));

    // The box shows what the engine plays, which for a curved parameter is not
    // the host value the attachment gives the box.
    if (const auto index = processor.parameterMap.indexOf (id); index >= 0)
        if (const auto& record = processor.parameterMap.parameterRanges[static_cast<size_t> (index)]; record.sentToEngine)
            box.numberBox.showEngineValues (processor.engine->getParamByIndex (record.engineIndex));

    // The overlay makes the box something a mapping mode can pick, named after the parameter it
    // drives.
    box.showOverlayComp (true);
    box.setParamName (id);
}

LCDDisplayComboBox& LCDDisplayComp::addComboBox (juce::Rectangle<int> bounds, const juce::StringArray& items, int selectedIndex,
                                                 HiddenSlider& hidden, const juce::String& id, bool listenToSlider)
{
    auto& box = place (std::make_shared<LCDDisplayComboBox> (id), bounds);
    // `addItems` sends no notification, and the listener is added only afterwards, so building the
    // box never reaches `comboBoxChanged`.
    box.addItems (items, selectedIndex);

    // The drop-down box has no attachment of its own: the hidden slider carries the parameter.
    // Writing the slider when the player chooses, and the box on a refresh, is left to the derived
    // page's `comboBoxChanged` and `updateUIFromEngine`.
    hidden.bind (parameter (id), *this, listenToSlider ? this : nullptr);
    box.comboBox.addListener (this);
    box.showOverlayComp (true);
    box.setParamName (id);
    return box;
}

namespace
{
/** Gives the keyboard focus away when a child of `page` inside `area` (in
    the page's coordinates) has it. */
void takeKeysFrom (juce::Component& page, juce::Rectangle<int> area)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // Only a descendant of `page` whose rectangle, converted into the page's coordinates, overlaps
    // `area` loses focus; focus elsewhere in the editor stays where it is.
    if (focused != nullptr && page.isParentOf (focused)
        && area.intersects (page.getLocalArea (focused, focused->getLocalBounds())))
        focused->giveAwayKeyboardFocus();
}
} // namespace

void LCDDisplayComp::CoverPress::mouseDown (const juce::MouseEvent& e)
{
    // Whatever box had the keys, the player now points at a darkened one.
    if (auto* page = e.eventComponent->getParentComponent())
        takeKeysFrom (*page, page->getLocalBounds());
}

void LCDDisplayComp::makeCover (juce::Label& cover)
{
    cover.setColour (juce::Label::backgroundColourId, palette::lcdCover);
    // Left to itself, the framework would hand the keys of a press on the
    // cover to the page's first box.
    cover.setMouseClickGrabsKeyboardFocus (false);
    // One shared listener serves every cover and is not told about the cover's children.
    cover.addMouseListener (&coverPress, false);
    // A SafePointer entry becomes null if its cover is deleted; `isCovered` skips such entries.
    covers.emplace_back (&cover);
    addAndMakeVisible (cover);
    // Empty bounds keep a new cover from hiding anything until `showCover` gives it an area.
    cover.setBounds ({});
}

void LCDDisplayComp::bindSection (SectionSwitch& section)
{
    makeCover (section.cover);
    // The follower's button name is the parameter id, and the page is its listener, so its clicks
    // reach `buttonClicked`.
    section.follower.bind (parameter (section.follower.button.getName()), *this, this);
}

void LCDDisplayComp::showCover (juce::Label& cover, bool show, juce::Rectangle<int> area)
{
    if (! show)
    {
        cover.setBounds ({});
        return;
    }

    // `toFront(false)` raises the cover above widgets added after it without taking focus;
    // `takeKeysFrom` then clears the keys only if the focused widget overlaps the new area.
    cover.toFront (false);
    cover.setBounds (area);

    if (auto* page = cover.getParentComponent())
        takeKeysFrom (*page, area);
}

std::unique_ptr<juce::ComponentTraverser> LCDDisplayComp::createKeyboardFocusTraverser()
{
    // The lambda captures the page, so the traverser asks about the covers as they are at each
    // move.
    return std::make_unique<UncoveredFocusTraverser> ([this] (const juce::Component& widget) { return isCovered (widget); });
}

bool LCDDisplayComp::isCovered (const juce::Component& widget) const
{
    // Anything outside the page, the page itself included, is never covered.
    if (! isParentOf (&widget))
        return false;

    // Walks from the widget up to the page; a visible overlay on the widget or on any mappable
    // ancestor covers it.
    for (auto* c = &widget; c != this; c = c->getParentComponent())
        if (auto* mappable = dynamic_cast<const LCDMappableChildComp*> (c); mappable != nullptr && mappable->overlay != nullptr && mappable->overlay->isVisible())
            return true;

    // A box at (10,10) inside a widget placed at (100,40) gives the page area starting at
    // (110,50).
    const auto area = getLocalArea (&widget, widget.getLocalBounds());

    return std::any_of (covers.begin(), covers.end(), [area] (const auto& cover) {
        return cover != nullptr && cover->isVisible() && cover->getBounds().intersects (area);
    });
}

void LCDDisplayComp::focusOfChildComponentChanged (FocusChangeType)
{
    // Not every road to the keys goes through the page's focus order: a
    // window brought back to the front gives them to the widget that had
    // them when it went to the back, though a cover may have come over it
    // since (a preset, a mapped controller).
    if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && isCovered (*focused))
        focused->giveAwayKeyboardFocus();
}

void LCDDisplayComp::setUIEnabled (bool shouldBeEnabled)
{
    uiEnabled = shouldBeEnabled;
    // The cover takes the current bounds, which is why `resized` calls this again.
    showCover (disabledCover, ! shouldBeEnabled, getLocalBounds());
}

void LCDDisplayComp::buttonClicked (juce::Button* button)
{
    if (button == &enabled.button)
        setUIEnabled (enabled.button.getToggleState());
}

void LCDDisplayComp::valueChanged (juce::Value&)
{
    updateUIFromEngine();
}

void LCDDisplayComp::paint (juce::Graphics& g)
{
    // The transparent fill comes first, so whatever lies behind shows around the fitted picture.
    g.fillAll (palette::clear);

    // A picture that failed to load leaves the page blank instead of dividing by a zero size.
    if (! displayImage.isValid())
        return;

    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto iw = static_cast<float> (displayImage.getWidth()), ih = static_cast<float> (displayImage.getHeight());
    // Fits the picture keeping its aspect and centres it: for a 400x200 page and a 200x50 picture,
    // s = min(2, 4) = 2, so it is drawn 400x100 at y offset 50.
    const auto s = juce::jmin (w / iw, h / ih);

    g.drawImageTransformed (displayImage, juce::AffineTransform::scale (s).translated ((w - iw * s) / 2.0f, (h - ih * s) / 2.0f));
}

void LCDDisplayComp::resized()
{
    // Without both areas, the last offset and scale stay in force (1:1 at the origin to begin
    // with).
    if (! displayArea.isEmpty() && ! designArea.isEmpty())
    {
        // Fits `designArea` centred in `displayArea`: a 1100x190 design in a 550x190 display is
        // placed at 550x95, giving a scale of 0.5 on both axes.
        const auto placed = placement.appliedTo (designArea, displayArea);
        layoutOffset = placed.getPosition();
        layoutScale = { placed.getWidth() / designArea.getWidth(), placed.getHeight() / designArea.getHeight() };
    }

    // Each widget scales from its own design rectangle, so repeated layouts do not add up rounding
    // errors.
    for (auto& widget : childComps)
        widget->setFloatBounds (layoutOffset.x, layoutOffset.y, layoutScale.x, layoutScale.y);

    // Applies the cover again so a disabled page's cover follows the new size.
    setUIEnabled (uiEnabled);
}
