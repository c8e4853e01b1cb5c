#pragma once

#include "rui_components/GuiXmlParser.h"
#include "rui_components/KeyChangeMarks.h"
#include "rui_components/RescaledPictures.h"
#include "rui_components/ResizableImageBackgroundComp.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <map>
#include <set>

class GuiFactory;

/** The on-screen keyboard with its keys drawn from pictures.

    The framework keyboard still plays notes into its MidiKeyboardState; this
    class changes how a key looks and where it is. Key index i (note = lowest
    note of the range + i) is drawn at the placed bounds of the layout control
    "key<i + 1>" from its released or pressed picture, and — once those
    controls exist — the same placed bounds are the key's hit area, so a press
    anywhere on a drawn key plays that key (black keys take precedence where
    they overlap white keys, as on a real keyboard).

    Every key whose note turned on or off is repainted at the next frame of
    the window, however briefly it sounded (see KeyChangeMarks), so each key
    is drawn as its note is within a frame or two of its last change.

    Set-up by the owner: setAvailableRange, then (after the control factory
    made the key controls) setParser; at each layout pass set `targetArea`,
    then the keyboard's bounds. The key controls must share the keyboard's
    parent. Message thread only. */
class KRMidiKeyboardComp : public juce::MidiKeyboardComponent
{
public:
    KRMidiKeyboardComp (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation);
    ~KRMidiKeyboardComp() override;

    /** Sets the note range (clamped to 0..127) and fills `previousWhiteKey`. */
    void setAvailableRange (int lowestNote, int highestNote);

    /** Copies the layout, creates the note-key holder, records the key
        controls from the factory's registry (first call only) and takes the
        black-key proportions from the 1x pictures of the lowest two keys. */
    void setParser (GuiXmlParser& parser, GuiFactory& factory);

    /** The framework's key layout, the hit areas of the drawn black keys, then
        the released pictures of the set in use (decoded now when not yet
        held, the other set let go of), rescaled for the current layout. A
        pressed picture is decoded and rescaled when its key is first drawn
        pressed at that layout. */
    void resized() override;

    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;

    bool uses2x = false;
    std::map<int, juce::Image> releasedScaled;
    std::map<int, juce::Image> released1x;
    std::map<int, juce::Image> pressedScaled;
    std::map<int, juce::Image> pressed1x;
    std::map<int, juce::Image> released2x;
    std::map<int, juce::Image> pressed2x;
    juce::Rectangle<float> sourceArea;
    juce::Rectangle<float> targetArea;
    GuiXmlParser layoutParser;
    std::unique_ptr<ResizableImageBackgroundComp> noteKeyHolder;
    std::map<int, juce::Component::SafePointer<ResizableImageComponent>> keyControls;
    std::map<int, int> previousWhiteKey;

protected:
    /** Once key controls are known, a key's horizontal extent is that of its
        drawn control, measured from the keyboard's left edge (the lowest key
        also owns any strip left of it); keys without a control have none.
        Without key controls, the framework's geometry. */
    juce::Range<float> getKeyPosition (int midiNoteNumber, float targetKeyWidth) const override;

private:
    ResizableImageComponent* keyControl (int keyIndex) const;
    void drawKey (int midiNoteNumber, juce::Graphics& g, bool isDown);
    void repaintChangedKeys();
    void followDrawnBlackKeys();
    void rescalePictures();

    /** Key `keyIndex`'s released (frame 0) or pressed (frame 1) picture in
        one set, through the factory's cache, kept in the matching map. */
    juce::Image keyPicture (int keyIndex, bool pressed, bool twoX);

    /** A picture of the set in use at the current layout's size. */
    juce::Image scaledForLayout (const juce::Image& picture) const;

    std::set<int> lowerKeyRepaintAsked;
    GuiFactory* factory = nullptr;
    RescaledPictures* rescaledPictures = nullptr;
    bool scaledPicturesValid = false;
    juce::Point<float> scaledPicturesScale;
    bool scaledPicturesUse2x = false;

    KeyChangeMarks changedKeys;
    juce::VBlankAttachment repaintWithFrames { this, [this] { repaintChangedKeys(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KRMidiKeyboardComp)
};
