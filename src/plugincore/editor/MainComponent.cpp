/*
 * Creates the main panel's skinned controls from the processor's layout data, places them at the
 * target area's scale, and binds them to parameters. Construction makes controls and overlays,
 * builds the tooltips and fits the pitch wheel's return. placeControls lays out every control and
 * then the overlays, and a timer repeats that pass as picture loaders finish.
 * linkParamsWithAttachments attaches each control once. Teardown runs backwards through these
 * dependencies: timer, attachments, lookup tables, then the owned controls.
 */
#include "plugincore/editor/MainComponent.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/MissingResourcesAlert.h"
#include "plugincore/editor/PitchWheelReturn.h"
#include "plugincore/editor/ToolTipXmlParser.h"
#include "plugincore/processor/BaseParameters.h"
#include "plugincore/processor/AudioProcessorBase.h"
#include "rui_components/GuiFactory.h"
#include "rui_components/ResizableImageButtonComp.h"
#include "rui_components/ResizableImageOverlayComp.h"

/** Until every control has its pictures, a control that finished loading is
    still unplaced (it had no picture size when the panel was laid out): lay
    the panel out again for the last area whenever another loader has ended. */
class MainComponent::LayoutWhileLoading final : private juce::Timer
{
public:
    explicit LayoutWhileLoading (MainComponent& p) : panel (p) {}

    // Records the area and how many controls were still loading after that pass; the timer runs
    // only while that count is above zero.
    void follow (juce::Rectangle<float> area, int loading)
    {
        targetArea = area;
        stillLoading = loading;

        if (loading > 0)
            startTimer (100);
        else
            stopTimer();
    }

    bool isFollowing() const { return isTimerRunning(); }

private:
    void timerCallback() override
    {
        // Each pass calls follow again with the new count, so the timer tracks the loaders down:
        // with 3 loading, one ends, 2 ≠ 3 triggers a pass that stores 2; when the last ends, the
        // pass stores 0 and stops the timer.
        if (panel.countLoadingControls() != stillLoading)
            panel.placeControls (targetArea);
    }

    MainComponent& panel;
    juce::Rectangle<float> targetArea;
    int stillLoading = 0;
};

MainComponent::MainComponent (KRPluginCore::AudioProcessorBase& p, juce::Image background)
    : backgroundImage (std::move (background)),
      midiHeader (p),
      mappingHeader (p, *this),
      processor (p),
      layoutWhileLoading (std::make_unique<LayoutWhileLoading> (*this))
{
    // These pointers stay valid because they point into a fixed-size std::array member.
    for (auto& flag : macroMapFlags)
        macroMapFlagList.add (&flag);

    for (size_t i = 0; i < macroMapFlags.size(); ++i)
        macroMapFlagPointers[i] = &macroMapFlags[i];

    ToolTipXmlParser table;
    table.Populate();
    // The parsed tooltip table is moved out of the local parser before the per-parameter tooltips
    // are built from it.
    toolTipData.toolTipTable = std::move (table.dataMap);
    toolTipData.statusBar = &statusBar;
    toolTipData.buildParameterToolTips();

    createControls();

    // A button registered under the pitch-bend identifier gets no return; only a control that owns
    // a juce::Slider does.
    if (auto found = sliderMap.find (KRBaseParameters::pitchBendID); found != sliderMap.end())
        if (dynamic_cast<ResizableImageButtonComp*> (found->second) == nullptr)
            if (auto* slider = dynamic_cast<juce::Slider*> (found->second->getOwnedComponent()))
                installPitchWheelReturn (*slider);

    // Controls are still built without a background picture; they are simply never placed.
    if (! backgroundImage.isValid())
        KRPluginCore::showMissingResourcesAlert();
}

MainComponent::~MainComponent()
{
    // The timer goes first, so no layout pass can run during teardown.
    layoutWhileLoading.reset();

    // No attachment may outlive the control it listens to.
    buttonAttachments.clear();
    sliderAttachments.clear();
    radioAttachments.clear();
    radioAttachmentsByOption.clear();
    radioAttachmentsByParameter.clear();

    // These tables hold raw pointers into ownedControls, so they are emptied before the owners
    // are.
    sliderMap.clear();
    overlayMap.clear();
    allControls.clear();
    radioControls.clear();
    radioGroups.clear();
    ownedControls.clear();

    // The product panel's display pages, and with them their overlays, are
    // gone by now; the registry goes with the last panel that used it.
    ExtendedCompMappingManager::deleteInstanceIfUnused();
}

juce::Rectangle<float> MainComponent::getDesignArea() const
{
    return { 0.0f, 0.0f, (float) backgroundImage.getWidth(), (float) backgroundImage.getHeight() };
}

void MainComponent::createControls()
{
    auto* factory = processor.guiFactory.get();

    // Without a factory the panel stays empty.
    if (factory == nullptr)
        return;

    const auto designArea = getDesignArea();
    const auto layout = processor.guiXmlParser.dataMap;

    for (const auto& [name, data] : layout)
    {
        // The layout map is a copy; an entry for which the factory makes nothing is skipped.
        auto created = factory->getComponentForData (name, data);

        if (created == nullptr)
            continue;

        auto* control = created.get();
        ownedControls.push_back (std::move (created));
        addAndMakeVisible (control);
        control->sourceArea = designArea;
        // A multimap, because several radio options may share one paramName.
        sliderMap.emplace (control->paramName, control);
        allControls.add (control);

        if (! control->hasOverlay)
            continue;

        // The overlay starts hidden, is linked both ways with its control, and lands in
        // allControls right after it.
        auto overlay = std::make_unique<ResizableImageOverlayComp> (control->paramName + "_Overlay",
                                                                    processor.guiXmlParser, factory);
        addChildComponent (overlay.get());
        overlay->sourceArea = designArea;
        overlayMap.emplace (overlay->paramName, overlay.get());
        allControls.add (overlay.get());
        overlay->targetControl = control;
        control->mappingOverlay = overlay.get();
        ownedControls.push_back (std::move (overlay));
    }
}

void MainComponent::placeControls (juce::Rectangle<float> targetArea)
{
    if (getDesignArea().isEmpty())
        return;

    juce::Array<ResizableImageComponent*> overlays;

    for (auto* control : allControls)
    {
        // Overlays are set aside so they are placed only after every control has its new bounds.
        if (dynamic_cast<ResizableImageOverlayComp*> (control) != nullptr)
        {
            overlays.add (control);
            continue;
        }

        control->targetArea = targetArea;
        control->resized();

        // 2x pictures are shown at half their pixel size, e.g. a 200 × 100 picture with uses2x at
        // scale 0.5 gets 50 × 25.
        const auto d = control->uses2x ? 2.0f : 1.0f;
        control->setFloatBounds (control->scaledPosition.x, control->scaledPosition.y,
                                 control->scale.x * (float) control->currentImage.getWidth() / d,
                                 control->scale.y * (float) control->currentImage.getHeight() / d);
    }

    // An overlay frames its control wherever that now lies.
    for (auto* overlay : overlays)
        overlay->setFloatBounds (1.0f, 1.0f, 1.0f, 1.0f);

    // Counted after this pass, so the timer has the count to compare against.
    layoutWhileLoading->follow (targetArea, countLoadingControls());
}

bool MainComponent::isStillLoading() const
{
    return countLoadingControls() > 0 || layoutWhileLoading->isFollowing();
}

int MainComponent::countLoadingControls() const
{
    // Overlays are counted too, since allControls holds them.
    return (int) std::count_if (allControls.begin(), allControls.end(), [] (auto* c) { return c->isLoading(); });
}

//==============================================================================
void MainComponent::linkParamsWithAttachments()
{
    // exchange returns the old flag, so only the first call gets past.
    if (std::exchange (parametersLinked, true))
        return;

    const auto parameters = processor.parametersById;
    // The parameter lookup and the radio map are taken once for the whole walk.
    const auto radioButtons = processor.engine->getRadioButtonMap();

    for (const auto& record : processor.parameterMap.parameterRanges)
    {
        if (! processor.hasUIAttachment (record.id))
            continue;

        const auto found = parameters.find (record.id);
        auto* parameter = found != parameters.end() ? found->second : nullptr;
        // Every control under the identifier is bound, since radio options share one key.
        const auto [first, last] = sliderMap.equal_range (record.id);

        for (auto it = first; it != last; ++it)
            bindControl (*it->second, record, parameter, radioButtons);
    }
}

void MainComponent::bindControl (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                                 juce::RangedAudioParameter* parameter, const KREngine::RadioButtonMap& radioButtons)
{
    // The GUI-state switch asks the processor about a control by its name.
    control.setComponentID (record.id);
    // Identity is set even when no parameter exists, so such a control is still named and found by
    // the GUI-state switch.
    control.setName (record.name);

    if (parameter == nullptr)
        return;

    if (record.buttonControlled)
        bindButton (control, record, *parameter, radioButtons);
    else
        bindSlider (control, record, *parameter);
}

void MainComponent::bindButton (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                                juce::RangedAudioParameter& parameter, const KREngine::RadioButtonMap& radioButtons)
{
    auto* buttonControl = dynamic_cast<ResizableImageButtonComp*> (&control);

    // A layout that puts a knob where a switch belongs leaves it unbound.
    if (buttonControl == nullptr)
        return;

    auto& button = buttonControl->innerButton;

    // Added only when the product panel implements Button::Listener.
    if (auto* listener = dynamic_cast<juce::Button::Listener*> (this))
        button.addListener (listener);

    button.setName (record.name);
    // Buttons without a radio group collect under JUCE's default group id 0.
    radioGroups[button.getRadioGroupId()].add (&button);
    radioControls.add (&control);

    const auto [first, last] = radioButtons.equal_range (record.id);

    // An identifier with no radio entries is a plain on/off switch.
    if (first == last)
    {
        buttonAttachments.add (new juce::ButtonParameterAttachment (parameter, button, nullptr));
        return;
    }

    for (auto it = first; it != last; ++it)
    {
        const auto& description = it->second;

        // Options are matched to the control by name, ignoring case; the first match is bound, and
        // a control that matches none gets no attachment.
        if (description.optionId == nullptr || ! description.optionId->equalsIgnoreCase (control.controlName))
            continue;

        auto* attachment = radioAttachments.add (new KRRadioButtonAttachment (parameter, button, description.buttonValue));
        // emplace on the std::map keeps the first attachment made for an option.
        radioAttachmentsByOption.emplace (*description.optionId, attachment);
        radioAttachmentsByParameter.emplace (record.id, attachment);
        return;
    }
}

void MainComponent::bindSlider (ResizableImageComponent& control, const KRUtilities::ParameterData& record,
                                juce::RangedAudioParameter& parameter)
{
    // A control whose owned component is not a juce::Slider stays unbound.
    auto* slider = dynamic_cast<juce::Slider*> (control.getOwnedComponent());

    if (slider == nullptr)
        return;

    slider->setName (record.name);

    if (auto* listener = dynamic_cast<juce::Slider::Listener*> (this))
        slider->addListener (listener);

    sliderAttachments.add (new juce::SliderParameterAttachment (parameter, *slider, nullptr));

    if (record.id == KRBaseParameters::pitchBendID)
        installPitchWheelReturn (*slider);
}
