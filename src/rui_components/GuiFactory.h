#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/RescaledPictures.h"
#include "rui_components/ResizableImageCompImages.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class ResizableImageComponent;
class ResizableImageSequenceComp;
class ResizableImageButtonComp;
class ResizableImageMidiKeyComp;

/** Makes the skinned controls of the layout and keeps two name-keyed stores:
    the registry of the controls it made (for the keyboard and the synth panel
    to find controls by layout name) and the picture cache, which lets every
    editor after the first start with the pictures it shows at once.

    The cache holds what the controls have decoded, which is what they show:
    one set (the one the panel's size uses) and, of a knob, the frame it
    shows, plus the whole sequence of the knobs turned last, up to a budget
    (16 MB unless told otherwise) beyond the frames shown.

    Owned by the processor and made once, right after the layout is parsed,
    with the processor's parameter map and a copy of its parser; it outlives
    every editor. Message thread only: loader threads never touch the cache,
    they hand their pictures to their control, which stores them here on the
    message thread (see ResizableImageComponent). */
class GuiFactory
{
public:
    using ParameterMap = std::map<juce::String, juce::RangedAudioParameter*>;

    static constexpr std::size_t defaultSpareFramesBudgetBytes = 16u << 20;

    GuiFactory (ParameterMap& parameterMap, GuiXmlParser layoutParser,
                std::size_t spareFramesBudgetBytes = defaultSpareFramesBudgetBytes);
    ~GuiFactory();

    /** Creates and registers the control for layout entry `name` by the style
        of `data` (only the style is read; everything else comes from the
        factory's own parser). Style 4 and values outside 1..8 give null and
        register nothing. The caller owns the result. */
    std::unique_ptr<ResizableImageComponent> getComponentForData (const juce::String& name, const ComponentData& data);

    /** Drops every registry entry that points at `component`. Called by a
        control as it is destroyed, so the registry never holds a dead one. */
    void forgetComponent (const ResizableImageComponent* component);

    /** Frame `frame` of `name`'s pictures in one set: the cached picture, or
        the file `fileOf` names decoded now and cached (a null picture when
        it cannot be read, remembered as such). */
    juce::Image cachedPicture (const juce::String& name, int frame, bool twoX, const std::function<juce::File()>& fileOf);

    /** Drops one set of `name`'s cached pictures, and the rescaled copies
        that were made from nothing else. */
    void letGoOfSet (const juce::String& name, bool twoX);

    /** Drops every cached picture of `name` but frame `keep`, likewise. */
    void letGoOfFramesExcept (const juce::String& name, int keep);

    /** `name`'s knob has been turned: its whole sequence stays cached. When
        the sequences of the knobs turned before it pass the budget beyond
        the frame each shows, the least recently turned let go of theirs. */
    void noteTurned (const juce::String& name);

    /** Lets the least recently turned knobs go of their sequences while
        those pass the budget. Called as turned and as their frames arrive. */
    void applySpareFramesBudget();

    /** A control's loader has ended and its pictures are adopted. Once no
        control of this factory is loading, the memory the loaders freed
        (the decoders' working memory, which the allocator keeps in a pool per
        thread) is handed back to the system. */
    void loaderFinished();

    ParameterMap& paramMap;
    GuiXmlParser parser;
    std::map<juce::String, ResizableImageComponent*> createdComponents;
    std::map<juce::String, ResizableImageCompImages> imageCache;
    /** The cached pictures as the controls show them at their placed sizes,
        so that an editor built again lays itself out without resampling. */
    RescaledPictures rescaledPictures;

private:
    void catalogue (ResizableImageComponent& control, const juce::String& name, std::function<std::set<int>()> listFrames);
    std::size_t spareBytes (const juce::String& name) const;
    void setUpSequence (ResizableImageSequenceComp& control, const juce::String& name, bool isKnob);
    void setUpButton (ResizableImageButtonComp& control, const juce::String& name);

    const std::size_t spareFramesBudget;
    std::deque<juce::String> turned;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiFactory)
};
