#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/RescaledPictures.h"
#include "rui_components/ResizableImageCompImages.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

class ResizableImageComponent;
class ResizableImageSequenceComp;
class ResizableImageButtonComp;
class ResizableImageMidiKeyComp;

/** Makes the skinned controls of the layout and keeps two name-keyed stores:
    the registry of the controls it made (for the keyboard and the synth panel
    to find controls by layout name) and the picture cache, which lets every
    editor after the first start with all pictures at once.

    Owned by the processor and made once, right after the layout is parsed,
    with the processor's parameter map and a copy of its parser; it outlives
    every editor. Message thread only: loader threads never touch the cache,
    they hand their pictures to their control, which stores them here on the
    message thread (see ResizableImageComponent). */
class GuiFactory
{
public:
    using ParameterMap = std::map<juce::String, juce::RangedAudioParameter*>;

    GuiFactory (ParameterMap& parameterMap, GuiXmlParser layoutParser);
    ~GuiFactory();

    /** Creates and registers the control for layout entry `name` by the style
        of `data` (only the style is read; everything else comes from the
        factory's own parser). Style 4 and values outside 1..8 give null and
        register nothing. The caller owns the result. */
    std::unique_ptr<ResizableImageComponent> getComponentForData (const juce::String& name, const ComponentData& data);

    /** Drops every registry entry that points at `component`. Called by a
        control as it is destroyed, so the registry never holds a dead one. */
    void forgetComponent (const ResizableImageComponent* component);

    ParameterMap& paramMap;
    GuiXmlParser parser;
    std::map<juce::String, ResizableImageComponent*> createdComponents;
    std::map<juce::String, ResizableImageCompImages> imageCache;
    /** The cached pictures as the controls show them at their placed sizes,
        so that an editor built again lays itself out without resampling. */
    RescaledPictures rescaledPictures;

private:
    void setUpSequence (ResizableImageSequenceComp& control, const juce::String& name, bool isKnob);
    void setUpButton (ResizableImageButtonComp& control, const juce::String& name);
    void loadKeyPictures (ResizableImageMidiKeyComp& control, const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiFactory)
};
