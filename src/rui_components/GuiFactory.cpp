#include "rui_components/GuiFactory.h"

#include "rui_components/KRConstants.h"
#include "rui_components/ResizableImageBackgroundComp.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageFaderComp.h"
#include "rui_components/ResizableImageKnobComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"
#include "rui_components/ResizableImageOverlayComp.h"
#include "rui_components/SkinPictures.h"

using rui_components::KRConstants;

namespace
{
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

GuiFactory::GuiFactory (ParameterMap& parameterMap, GuiXmlParser layoutParser)
    : paramMap (parameterMap),
      parser (std::move (layoutParser))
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
        {
            auto key = std::make_unique<ResizableImageMidiKeyComp> (name, parser, this);
            loadKeyPictures (*key, name);
            control = std::move (key);
            break;
        }

        default:
            return nullptr;
    }

    createdComponents[name] = control.get();
    return control;
}

void GuiFactory::forgetComponent (const ResizableImageComponent* component)
{
    for (auto it = createdComponents.begin(); it != createdComponents.end();)
        it = it->second == component ? createdComponents.erase (it) : std::next (it);
}

void GuiFactory::setUpSequence (ResizableImageSequenceComp& control, const juce::String& name, bool isKnob)
{
    const auto data = parser.getData (name);

    // Without its picture folder the control stays bare: no range, no
    // visible slider, no pictures and no loader.
    if (! SkinPictures::resolve (data.image).isDirectory())
        return;

    control.frameRange = { (double) data.minValue, (double) data.maxValue - 1.0 };

    auto& slider = control.ownedFader;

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

    slider.setSliderStyle (isKnob ? knobStyleForDragType (data.mouseDragType) : juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.addListener (&control);
    slider.setMouseDragSensitivity (100);
    control.addAndMakeVisible (slider);

    control.images = imageCache[name];

    if (control.images.images1x.empty())
        control.startLoading();
    else
        control.onValueChanged (false);
}

void GuiFactory::setUpButton (ResizableImageButtonComp& control, const juce::String& name)
{
    const auto data = parser.getData (name);
    auto& button = control.innerButton;

    button.setClickingTogglesState (true);
    button.addListener (&control);

    if (data.radioGrpId != -1)
        button.setRadioGroupId (data.radioGrpId);

    control.addAndMakeVisible (button);

    control.images = imageCache[name];

    if (control.images.images1x.empty())
        control.startLoading();
    else
        control.onValueChanged (false);

    control.setInterceptsMouseClicks (data.allowMouseClicks, data.allowMouseClicks);
    button.addMouseListener (&control, true);
}

void GuiFactory::loadKeyPictures (ResizableImageMidiKeyComp& control, const juce::String& name)
{
    const auto data = parser.getData (name);
    const auto keyFolder = SkinPictures::resolve (data.image).getChildFile (name);

    control.picture1x = SkinPictures::loadFirstPngIn (keyFolder.getChildFile (KRConstants::ASSETS_1X_FOLDER_VALUE));
    control.picture2x = SkinPictures::loadFirstPngIn (keyFolder.getChildFile (KRConstants::ASSETS_2X_FOLDER_VALUE));
}
