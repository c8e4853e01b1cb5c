#include "plugincore/editor/MappingRowParts.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "plugincore/editor/ExtendedUIOverlayComp.h"
#include "plugincore/editor/MainCompView.h"
#include "plugincore/editor/MainComponent.h"
#include "plugincore/editor/MappingMarks.h"
#include "plugincore/editor/PluginEditorBase.h"
#include "rui_components/ResizableImageOverlayComp.h"

#include <VelmoraSkinPictures.h>

namespace MappingRowParts
{
juce::Image deletePicture()
{
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::WasteBin_png, VelmoraSkinPictures::WasteBin_pngSize);
}

juce::Image swapPicture()
{
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::SwapIcon_png, VelmoraSkinPictures::SwapIcon_pngSize);
}

juce::Image handlePicture()
{
    return juce::ImageCache::getFromMemory (VelmoraSkinPictures::MappingHandle_png,
                                            VelmoraSkinPictures::MappingHandle_pngSize);
}

void setUpButton (juce::Component& owner, juce::ImageButton& button, const juce::Image& picture)
{
    owner.addAndMakeVisible (button);
    button.setClickingTogglesState (false);
    button.setImages (false, true, true,
                      picture, 1.0f, juce::Colours::transparentBlack,
                      picture, 0.8f, juce::Colours::transparentBlack,
                      picture, 1.0f, juce::Colours::transparentBlack, 0.0f);
}

MainComponent* findMainComponent (juce::Component& component)
{
    auto* editor = component.findParentComponentOfClass<KRPluginCore::PluginEditorBase>();

    if (editor == nullptr)
        return nullptr;

    auto* view = dynamic_cast<MainCompView*> (editor->getMainViewComp());
    return view == nullptr ? nullptr : dynamic_cast<MainComponent*> (view->viewedComponent);
}

void unmarkParameter (MainComponent& panel, const juce::String& id, bool macroMark)
{
    if (const auto found = panel.getSliderMap().find (id); found != panel.getSliderMap().end())
    {
        auto& control = *found->second;
        (macroMark ? control.macroMapped : control.midiMapped) = false;

        if (auto* overlay = dynamic_cast<ResizableImageOverlayComp*> (control.mappingOverlay))
            MappingMarks::markControlOverlay (*overlay, false);

        return;
    }

    for (auto* overlay : ExtendedCompMappingManager::getInstance().mappedList)
    {
        if (overlay->paramName != id)
            continue;

        if (macroMark)
            overlay->assigned = false;

        MappingMarks::markWidgetOverlay (*overlay, false);
        return;
    }
}
} // namespace MappingRowParts
