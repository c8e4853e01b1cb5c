/*
 * Builds the skinned controls by layout style, registers them by name, and keeps the shared
 * picture cache and the turned-knob budget. `getComponentForData` makes the control, and knobs,
 * faders and buttons are then set up by `setUpSequence` or `setUpButton`. Each of these calls
 * `catalogue`, which fills a name's cache entry with its frame list and assigns it to the control.
 * Controls later call back through `cachedPicture`, the `letGoOf…` methods, `noteTurned`,
 * `loaderFinished` and `forgetComponent`. The destructor clears each registered control's
 * `factory` pointer. The `turned` deque orders knobs from least to most recently turned, and
 * `applySpareFramesBudget` trims from its front.
 */
#include "rui_components/GuiFactory.h"

#include "rui_components/ResizableImageBackgroundComp.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageFaderComp.h"
#include "rui_components/ResizableImageKnobComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "rui_components/SkinPictures.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
// Drag types 2 to 4 choose their rotary styles; 1 and any other value give the vertical drag.
juce::Slider::SliderStyle knobStyleForDragType (int mouseDragType)
{
    // clang-format off
    switch (mouseDragType)
    {
        case 2:  return juce::Slider::RotaryHorizontalDrag;
        case 3:  return juce::Slider::RotaryHorizontalVerticalDrag;
        case 4:  return juce::Slider::Rotary;
        default: return juce::Slider::RotaryVerticalDrag;
    }
    // clang-format on
}
}

// The parser is kept by value, but the parameter map only by reference, so the map must outlive
// the factory.
GuiFactory::GuiFactory (ParameterMap& parameterMap, GuiXmlParser layoutParser, std::size_t spareFramesBudgetBytes)
    : paramMap (parameterMap),
      parser (std::move (layoutParser)),
      spareFramesBudget (spareFramesBudgetBytes)
{
}

GuiFactory::~GuiFactory()
{
    // Controls still alive must not report back to a factory that is gone.
    for (auto& [name, control] : createdComponents)
        if (control != nullptr)
            control->factory = nullptr;
}

std::unique_ptr<ResizableImageComponent> GuiFactory::getComponentForData (const juce::String& name, const ComponentData& data)
{
    std::unique_ptr<ResizableImageComponent> control;

    switch (data.style)
    {
        case GuiXmlParser::imageSlider:
        {
            auto knob = std::make_unique<ResizableImageKnobComp> (name, parser, this);
            // Only knobs get an overlay and the knob setup (`isKnob` true).
            knob->hasOverlay = true;
            setUpSequence (*knob, name, true);
            control = std::move (knob);
            break;
        }

        case GuiXmlParser::imageFader:
        {
            auto fader = std::make_unique<ResizableImageFaderComp> (name, parser, this);
            setUpSequence (*fader, name, false);
            control = std::move (fader);
            break;
        }

        case GuiXmlParser::imageButton:
        {
            auto button = std::make_unique<ResizableImageButtonComp> (name, parser, this);
            setUpButton (*button, name);
            control = std::move (button);
            break;
        }

        // Plain, overlay, background and MIDI-key controls get no further setup here.
        case GuiXmlParser::imageComponent:
            control = std::make_unique<ResizableImageComponent> (name, parser, this);
            break;

        case GuiXmlParser::imageOverlay:
            control = std::make_unique<ResizableImageOverlayComp> (name, parser, this);
            break;

        case GuiXmlParser::imageBgComponent:
            control = std::make_unique<ResizableImageBackgroundComp> (name, parser, this);
            break;

        case GuiXmlParser::imageMidiKeyComponent:
            control = std::make_unique<ResizableImageMidiKeyComp> (name, parser, this);
            break;

        default:
            return nullptr;
    }

    // A later control with the same name replaces the earlier one's registry entry, while the
    // caller still owns both.
    createdComponents[name] = control.get();
    return control;
}

void GuiFactory::forgetComponent (const ResizableImageComponent* component)
{
    // `erase` returns the next iterator, so every entry holding `component` is removed in one
    // pass.
    for (auto it = createdComponents.begin(); it != createdComponents.end();)
        it = it->second == component ? createdComponents.erase (it) : std::next (it);
}

juce::Image GuiFactory::cachedPicture (const juce::String& name, int frame, bool twoX, const std::function<juce::File()>& fileOf)
{
    // `operator[]` makes the name's entry on first use.
    auto& pictures = imageCache[name].pictures (twoX);
    auto found = pictures.find (frame);

    if (found == pictures.end())
        found = pictures.emplace (frame, SkinPictures::decodeFile (fileOf())).first;

    return found->second;
}

void GuiFactory::letGoOfSet (const juce::String& name, bool twoX)
{
    // An unknown name changes nothing, but orphaned rescaled copies are still let go.
    if (const auto entry = imageCache.find (name); entry != imageCache.end())
        entry->second.pictures (twoX).clear();

    rescaledPictures.letGoOfOrphans();
}

void GuiFactory::letGoOfFramesExcept (const juce::String& name, int keep)
{
    if (const auto entry = imageCache.find (name); entry != imageCache.end())
        for (auto* set : { &entry->second.images1x, &entry->second.images2x })
            for (auto it = set->begin(); it != set->end();)
                it = it->first == keep ? std::next (it) : set->erase (it);

    rescaledPictures.letGoOfOrphans();
}

std::size_t GuiFactory::spareBytes (const juce::String& name) const
{
    const auto entry = imageCache.find (name);

    if (entry == imageCache.end())
        return 0;

    std::size_t all = 0, largest = 0;

    for (const auto* set : { &entry->second.images1x, &entry->second.images2x })
    {
        for (const auto& [frame, picture] : *set)
        {
            // This counts 4 bytes per pixel.
            const auto bytes = (std::size_t) picture.getWidth() * (std::size_t) picture.getHeight() * 4u;
            all += bytes;
            largest = std::max (largest, bytes);
        }
    }

    // The largest picture stands for the frame shown and is not counted. For example, three
    // 100×100 frames give 120000 − 40000 = 80000 spare bytes; an empty entry gives 0.
    return all - largest;
}

void GuiFactory::noteTurned (const juce::String& name)
{
    // The name moves to the back, which keeps the deque free of duplicates with the most recent
    // knob last.
    turned.erase (std::remove (turned.begin(), turned.end(), name), turned.end());
    turned.push_back (name);
    applySpareFramesBudget();
}

void GuiFactory::applySpareFramesBudget()
{
    std::size_t spare = 0;

    // The total is recomputed over all turned knobs on each call.
    for (const auto& n : turned)
        spare += spareBytes (n);

    // At least one name always stays, so the most recently turned knob keeps its sequence even
    // when it alone passes the budget.
    while (spare > spareFramesBudget && turned.size() > 1)
    {
        const auto oldest = turned.front();
        turned.pop_front();
        // The amount is subtracted before the frames are dropped, while `spareBytes` still sees
        // them.
        spare -= spareBytes (oldest);

        // The control of that name, if the editor still has one, keeps the
        // frame it shows; without one nothing of the sequence is shown.
        const auto control = createdComponents.find (oldest);

        if (control != createdComponents.end() && control->second != nullptr)
            control->second->letGoOfFramesExcept (control->second->currentFrame);
        else
            letGoOfFramesExcept (oldest, -1);
    }
}

void GuiFactory::loaderFinished()
{
    // Any control still loading defers the trim to the last loader's call.
    for (const auto& [name, control] : createdComponents)
        if (control != nullptr && control->isLoading())
            return;

#if defined(__GLIBC__)
    // On glibc, `malloc_trim(0)` returns free heap memory to the system.
    malloc_trim (0);
#endif
}

void GuiFactory::catalogue (ResizableImageComponent& control, const juce::String& name, std::function<std::set<int>()> listFrames)
{
    auto& entry = imageCache[name];

    // Worked out once per name; an entry without frames is looked at again,
    // so pictures put in place later are found by the next editor.
    if (! entry.catalogued || entry.frames.empty())
    {
        entry.frames = listFrames();
        entry.catalogued = true;
    }

    // The control receives the cache entry as it now stands, frame list included.
    control.images = entry;
}

void GuiFactory::setUpSequence (ResizableImageSequenceComp& control, const juce::String& name, bool isKnob)
{
    const auto data = parser.getData (name);

    // Without its picture folder the control stays bare: no range, no
    // visible slider, no pictures and no loader.
    if (! SkinPictures::resolve (data.image).isDirectory())
        return;

    // With `maxValue` 64 the frame range is `minValue` to 63.
    control.frameRange = { (double) data.minValue, (double) data.maxValue - 1.0 };

    auto& slider = control.ownedFader;

    // A mapped parameter gives the slider the parameter's range in steps of 1, starting at 0.
    // Otherwise the slider spans the frame range, with a knob starting at its low end and a fader
    // at 0.
    if (const auto parameter = paramMap.find (name); parameter != paramMap.end() && parameter->second != nullptr)
    {
        const auto range = parameter->second->getNormalisableRange();
        slider.setRange (range.start, range.end, 1.0);
        slider.setValue (0.0, juce::dontSendNotification);
    }
    else
    {
        slider.setRange (control.frameRange.start, control.frameRange.end, 1.0);
        slider.setValue (isKnob ? control.frameRange.start : 0.0, juce::dontSendNotification);
    }

    // Faders are always linear vertical; only knobs read the drag type.
    slider.setSliderStyle (isKnob ? knobStyleForDragType (data.mouseDragType) : juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The control listens to its own slider to follow its value.
    slider.addListener (&control);
    slider.setMouseDragSensitivity (100);
    control.addAndMakeVisible (slider);

    // Pictures 1 .. maxValue (a fractional maxValue takes the next whole one
    // too), those there in both resolutions.
    catalogue (control, name, [&control, maxValue = data.maxValue] {
        std::set<int> frames;

        // Frames are tried from 0 while below `maxValue`, so 3.5 tests 0 to 3. A frame counts only
        // when both its 1x and 2x files exist.
        for (int frame = 0; (float) frame < maxValue; ++frame)
            if (control.pictureFile (frame, false).existsAsFile() && control.pictureFile (frame, true).existsAsFile())
                frames.insert (frame);

        return frames;
    });

    control.onValueChanged (false);
}

void GuiFactory::setUpButton (ResizableImageButtonComp& control, const juce::String& name)
{
    const auto data = parser.getData (name);
    auto& button = control.innerButton;

    // Each click flips the state, so the button acts as a toggle.
    button.setClickingTogglesState (true);
    button.addListener (&control);

    // -1 means no radio group.
    if (data.radioGrpId != -1)
        button.setRadioGroupId (data.radioGrpId);

    control.addAndMakeVisible (button);

    // Without its 1x off picture a button has no pictures at all.
    catalogue (control, name, [&control] { return control.hasPictures() ? std::set<int> { 0, 1, 2, 3 } : std::set<int>(); });
    control.onValueChanged (false);

    // The flag governs the control and its children alike. The button also forwards its mouse
    // events (children included) to the control.
    control.setInterceptsMouseClicks (data.allowMouseClicks, data.allowMouseClicks);
    button.addMouseListener (&control, true);
}
