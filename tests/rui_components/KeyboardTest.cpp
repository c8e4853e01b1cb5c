/*
 * Tests KRMidiKeyboardComp, a framework MIDI keyboard whose keys are drawn from per-key pictures
 * placed by layout entries. KeyboardRig writes a 13-key skin into a SkinFixture, builds a
 * GuiFactory over the parsed layout, makes one image control per key in a panel, and hands the
 * parser and factory to the keyboard with setParser. layOut places the key controls and the
 * keyboard for a target area. Tests then snapshot the keyboard to check drawing and decoding, use
 * noteHitAt to see which note a press plays, or record repaint requests.
 */
#include "SkinFixture.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/KRMidiKeyboardComp.h"
#include "rui_components/ResizableImageMidiKeyComp.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// Notes 36 to 48 span one octave from C to C: 13 keys, 8 of them white.
constexpr int lowestNote = 36;
constexpr int highestNote = 48;
// Key picture sizes in pixels at design size; the 2x pictures are twice these.
constexpr int whiteWidth = 20, whiteHeight = 100, blackWidth = 12, blackHeight = 60;
// Top-left corner of the lowest key in design coordinates.
const juce::Point<float> keyboardOrigin { 100.0f, 300.0f };

// Every Down picture is filled with this colour, so a sampled pixel shows whether a key is drawn
// pressed.
const juce::Colour pressedColour { 0xff3050f0 };

// Follows the framework's rule, which makes 37, 39, 42, 44 and 46 the black keys of this range.
bool isBlack (int note) { return juce::MidiMessage::isMidiNoteBlack (note); }

/** A 13-key keyboard (C to C) laid out like the panel: white keys side by
    side, black keys straddling the gaps between them. */
struct KeyboardRig
{
    // Builds the layout text and pictures first, then the factory, the key controls and the
    // keyboard. setParser therefore finds the pictures on disk, and the keyboard, added to the
    // panel after the keys, lies above them.
    KeyboardRig()
    {
        juce::String entries;
        int whiteIndex = 0;

        for (int note = lowestNote; note <= highestNote; ++note)
        {
            // Names run from key1 to key13 by offset from the lowest note, not by MIDI note
            // number.
            const auto name = "key" + juce::String (note - lowestNote + 1);
            // A white key takes the next white slot and advances the count; a black key is centred
            // on the boundary before the current slot. For note 37, whiteIndex is 1, so x = 100 +
            // 20 − 6 = 114, and the key spans 114 to 126 across C (100 to 120) and D (120 to 140).
            const auto x = isBlack (note) ? keyboardOrigin.x + (float) (whiteIndex * whiteWidth - blackWidth / 2)
                                          : keyboardOrigin.x + (float) (whiteIndex++ * whiteWidth);
            const auto w = isBlack (note) ? blackWidth : whiteWidth;
            const auto h = isBlack (note) ? blackHeight : whiteHeight;

            // image and onImage name folders; each key's pictures are written below them as
            // folder, key name, 100 or 200, then k.png.
            entries << "<uiControl name=\"" << name << "\" x=\"" << x << "\" y=\"" << keyboardOrigin.y
                    << "\" style=\"imageMidiKeyComponent\" image=\"Images/Keyboard/Normal/\" onImage=\"Images/Keyboard/Down/\"/>";

            // Writes each picture at design size under 100 and at double size under 200.
            // frameColour receives the key offset and whether the picture is 2x, which lets tests
            // tell which set was drawn.
            for (const auto& [resolution, d, twoX] : { std::tuple { "100", 1, false }, std::tuple { "200", 2, true } })
            {
                skin.writePicture ("Images/Keyboard/Normal/" + name + "/" + resolution + "/k.png", w * d, h * d,
                                   frameColour (note - lowestNote, twoX));
                skin.writePicture ("Images/Keyboard/Down/" + name + "/" + resolution + "/k.png", w * d, h * d, pressedColour);
            }
        }

        entries << "<uiControl name=\"keyboardNoteKey\" x=\"0\" y=\"0\" style=\"imageBgComponent\" "
                   "image=\"Images/Keyboard/note.png\" image2xPath=\"Images/Keyboard/note_2x.png\"/>";
        skin.writePicture ("Images/Keyboard/note.png", whiteWidth, whiteHeight, juce::Colours::white);
        skin.writePicture ("Images/Keyboard/note_2x.png", whiteWidth * 2, whiteHeight * 2, juce::Colours::white);

        // The layout text has no XML declaration, only the mainNode root.
        factory = std::make_unique<GuiFactory> (parameters, parserFor ("<mainNode>" + entries + "</mainNode>"));

        // Creates one control per key from its layout record; the rig owns the controls in keys,
        // and the panel only shows them.
        for (int i = 0; i <= highestNote - lowestNote; ++i)
        {
            const auto name = "key" + juce::String (i + 1);
            keys.push_back (factory->getComponentForData (name, factory->parser.getData (name)));
            panel.addAndMakeVisible (*keys.back());
        }

        // Makes every colour the framework keyboard paints itself transparent, so snapshots show
        // only the key pictures.
        for (auto colour : { juce::MidiKeyboardComponent::whiteNoteColourId, juce::MidiKeyboardComponent::blackNoteColourId,
                             juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                             juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::MidiKeyboardComponent::textLabelColourId,
                             juce::MidiKeyboardComponent::shadowColourId })
            keyboard.setColour (colour, juce::Colours::transparentWhite);

        keyboard.setAvailableRange (lowestNote, highestNote);
        keyboard.setScrollButtonsVisible (false);
        // sourceArea is the design space the layout positions use; layOut sets targetArea, where
        // they are shown.
        keyboard.sourceArea = designArea;
        keyboard.setParser (factory->parser, *factory);
        panel.addAndMakeVisible (keyboard);
        // Large enough to hold the 2000 × 1000 target that the 2x tests lay out.
        panel.setBounds (0, 0, 3000, 1500);
        panel.setVisible (true);
    }

    // Runs before any member is destroyed, so the panel lets go of its children while they still
    // exist.
    ~KeyboardRig() { panel.removeAllChildren(); }

    /** One layout pass of the panel: keys, then the keyboard over them. */
    void layOut (juce::Rectangle<float> target)
    {
        for (auto& key : keys)
            place (*key, target);

        // Takes the smaller axis ratio, so the design keeps its proportions inside the target.
        const auto s = juce::jmin (target.getWidth() / designArea.getWidth(), target.getHeight() / designArea.getHeight());
        // The keyboard spans the 8 white keys at design size: 160 pixels.
        const auto width = (float) (8 * whiteWidth);
        keyboard.targetArea = target;
        // The design origin and size are scaled by s and shifted by the target's corner, then
        // rounded outward to whole pixels in setBounds.
        const juce::Rectangle<float> bounds (keyboardOrigin.x * s + target.getX(), keyboardOrigin.y * s + target.getY(),
                                             width * s, (float) whiteHeight * s);
        keyboard.setBounds (bounds.getSmallestIntegerContainer());
    }

    /** The centre of key `note`'s drawn control, in keyboard coordinates. */
    juce::Point<float> centreOf (int note)
    {
        // Key controls and the keyboard are both panel children, so subtracting the keyboard's
        // position puts the centre in keyboard coordinates.
        return keys[(size_t) (note - lowestNote)]->floatBounds.getCentre() - keyboard.getPosition().toFloat();
    }

    SkinFixture skin;
    GuiFactory::ParameterMap parameters;
    std::unique_ptr<GuiFactory> factory;
    // Indexed by note − lowestNote; one test resets an entry to leave its key without a control.
    std::vector<std::unique_ptr<ResizableImageComponent>> keys;
    juce::MidiKeyboardState state;
    // Declared after state, which it refers to, so state is built first and destroyed last.
    KRMidiKeyboardComp keyboard { state, juce::KeyboardComponentBase::horizontalKeyboard };
    juce::Component panel;
};

/** The note the framework keyboard plays for a press at `point`, by its
    own rule: black keys first, within the black-note length, then white
    keys, each over the key rectangles the keyboard reports. (A real mouse
    press needs an on-screen window, which these tests do without.) */
int noteHitAt (KRMidiKeyboardComp& keyboard, juce::Point<float> point)
{
    for (const auto wantBlack : { true, false })
    {
        // Above the black-note length only black keys are tried first; below it the point can only
        // hit a white key.
        if (wantBlack && point.y >= keyboard.getBlackNoteLength())
            continue;

        // Only x is compared with each key's rectangle; the first key of the wanted colour that
        // covers it wins.
        for (int note = keyboard.getRangeStart(); note <= keyboard.getRangeEnd(); ++note)
            if (isBlack (note) == wantBlack)
                if (const auto r = keyboard.getRectangleForKey (note); point.x >= r.getX() && point.x < r.getRight())
                    return note;
    }

    // Returned when no key rectangle covers x, as happens once a key's control is removed.
    return -1;
}
}

TEST (SkinnedKeyboard, KnowsTheWhiteKeyBelowEachWhiteKeyOfItsRange)
{
    juce::MidiKeyboardState state;
    KRMidiKeyboardComp keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard);
    // 36 to 96 holds 36 white keys.
    keyboard.setAvailableRange (36, 96);

    // Every white key except the lowest has an entry: 36 white keys give 35.
    EXPECT_EQ (keyboard.previousWhiteKey.size(), 35u);
    EXPECT_EQ (keyboard.previousWhiteKey.count (36), 0u);
    // Black keys get no entry.
    EXPECT_EQ (keyboard.previousWhiteKey.count (37), 0u);
    EXPECT_EQ (keyboard.previousWhiteKey.at (38), 36);
    EXPECT_EQ (keyboard.previousWhiteKey.at (40), 38);
    EXPECT_EQ (keyboard.previousWhiteKey.at (41), 40);
    EXPECT_EQ (keyboard.previousWhiteKey.at (48), 47);
    EXPECT_EQ (keyboard.previousWhiteKey.at (96), 95);

    // Setting the same range again must rebuild the same map, not add to it.
    const auto before = keyboard.previousWhiteKey;
    keyboard.setAvailableRange (36, 96);
    EXPECT_EQ (keyboard.previousWhiteKey, before);
}

TEST (SkinnedKeyboard, TakesTheBlackKeyProportionsFromTheLowestTwoPictures)
{
    SkinFixture skin;
    // The white 40 × 200 and black 24 × 130 pictures give proportions 24 / 40 = 0.6 and 130 / 200
    // = 0.65, checked below.
    skin.writePicture ("Images/Keyboard/Normal/key1/100/a.png", 40, 200, juce::Colours::white);
    skin.writePicture ("Images/Keyboard/Normal/key2/100/a.png", 24, 130, juce::Colours::black);
    GuiFactory::ParameterMap parameters;
    GuiFactory factory (parameters, parserFor ("<mainNode><uiControl name=\"key1\" image=\"Images/Keyboard/Normal/\"/>"
                                               "<uiControl name=\"key2\" image=\"Images/Keyboard/Normal/\"/></mainNode>"));

    juce::MidiKeyboardState state;
    KRMidiKeyboardComp keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard);
    keyboard.setAvailableRange (36, 96);
    keyboard.setParser (factory.parser, factory);

    EXPECT_FLOAT_EQ (keyboard.getBlackNoteWidthProportion(), 0.6f);
    EXPECT_FLOAT_EQ (keyboard.getBlackNoteLengthProportion(), 0.65f);
    EXPECT_TRUE (keyboard.keyControls.empty());

    // Pictures are read once: a second call finds the changed file unread.
    skin.writePicture ("Images/Keyboard/Normal/key1/100/a.png", 80, 200, juce::Colours::white);
    keyboard.setParser (factory.parser, factory);
    // Still 40 wide, from the first read, not the rewritten 80.
    EXPECT_EQ (keyboard.released1x.at (0).getWidth(), 40);
}

TEST (SkinnedKeyboard, DecodesTheSetInUseAndAPressedPictureWhenItsKeyIsFirstDrawnPressed)
{
    KeyboardRig rig;
    const auto keys = (size_t) (highestNote - lowestNote + 1);
    // Painting a snapshot is what makes the keyboard decode pictures.
    const auto drawn = [&rig] { rig.keyboard.createComponentSnapshot (rig.keyboard.getLocalBounds()); };

    rig.layOut (designArea);
    drawn();
    EXPECT_EQ (rig.keyboard.released1x.size(), keys);
    EXPECT_TRUE (rig.keyboard.pressed1x.empty()) << "no key is pressed";

    // Pressing note 40 decodes that one pressed picture and no other.
    rig.state.noteOn (1, 40, 1.0f);
    drawn();
    EXPECT_EQ (rig.keyboard.pressed1x.size(), 1u);

    // This larger target switches to the 2x set, and the held key gives one 2x pressed picture.
    rig.layOut ({ 0, 0, 2000, 1000 });
    drawn();
    EXPECT_EQ (rig.keyboard.released2x.size(), keys);
    EXPECT_EQ (rig.keyboard.pressed2x.size(), 1u);
    EXPECT_TRUE (rig.keyboard.released1x.empty() && rig.keyboard.pressed1x.empty()) << "the 1x set is let go of";

    // The pictures the keyboard decodes are not stored in the factory's per-key 1x images, which
    // stay empty.
    for (int i = 0; i < (int) keys; ++i)
        EXPECT_TRUE (rig.factory->imageCache.at ("key" + juce::String (i + 1)).images1x.empty());

    rig.state.allNotesOff (1);
}

TEST (SkinnedKeyboard, APressAtTheCentreOfEveryDrawnKeyPlaysExactlyThatKey)
{
    KeyboardRig rig;

    // Runs at design size and at a scaled, offset target, so the key controls and the keyboard
    // must still agree after scaling.
    for (const auto target : { designArea, juce::Rectangle<float> (30, 20, 1500, 750) })
    {
        rig.layOut (target);

        for (int note = lowestNote; note <= highestNote; ++note)
        {
            SCOPED_TRACE ("note " + juce::String (note) + " in a " + juce::String (target.getWidth()) + " wide panel");
            // Each key control's centre must fall inside the key the keyboard plays there.
            EXPECT_EQ (noteHitAt (rig.keyboard, rig.centreOf (note)), note);
        }
    }
}

TEST (SkinnedKeyboard, BlackKeysAreHitWhereTheyAreDrawnAndWhiteKeysEverywhereElse)
{
    KeyboardRig rig;
    rig.layOut (designArea);

    EXPECT_FLOAT_EQ (rig.keyboard.getBlackNoteLength(), (float) blackHeight) << "hit length follows the drawn black keys";

    // Just inside C#'s drawn right edge: C# on its picture, D below it.
    const auto cSharp = rig.keys[1]->floatBounds - rig.keyboard.getPosition().toFloat();
    // Half a pixel inside C#'s right edge near the top hits C#, and below the black length it hits
    // D. Half a pixel beyond that edge hits D, and just left of C# hits C.
    EXPECT_EQ (noteHitAt (rig.keyboard, { cSharp.getRight() - 0.5f, 5.0f }), 37);
    EXPECT_EQ (noteHitAt (rig.keyboard, { cSharp.getRight() - 0.5f, (float) blackHeight + 1.0f }), 38);
    EXPECT_EQ (noteHitAt (rig.keyboard, { cSharp.getRight() + 0.5f, 5.0f }), 38);
    EXPECT_EQ (noteHitAt (rig.keyboard, { cSharp.getX() - 0.5f, 5.0f }), 36);
}

TEST (SkinnedKeyboard, DrawsEveryKeyFromItsPicturesAtOneAndTwoTimesTheDesignSize)
{
    for (const auto twoX : { false, true })
    {
        SCOPED_TRACE (twoX ? "2x" : "1x, scale exactly 1");
        KeyboardRig rig;
        rig.layOut (twoX ? juce::Rectangle<float> (0, 0, 2000, 1000) : designArea);

        // White keys are sampled at 90% of the height, below where black keys reach, so the white
        // key's own picture is read.
        const auto colourAt = [&rig] (int note) {
            const auto snapshot = rig.keyboard.createComponentSnapshot (rig.keyboard.getLocalBounds());
            auto point = rig.centreOf (note);

            if (! isBlack (note))
                point.y = (float) rig.keyboard.getHeight() * 0.9f;

            return snapshot.getPixelAt ((int) point.x, (int) point.y);
        };

        for (int note = lowestNote; note <= highestNote; ++note)
        {
            SCOPED_TRACE ("note " + juce::String (note));
            EXPECT_EQ (colourAt (note), frameColour (note - lowestNote, twoX));
        }

        // Pressing 40 swaps only its picture for the pressed one; the neighbouring 41 keeps its
        // own.
        rig.state.noteOn (1, 40, 1.0f);
        EXPECT_EQ (colourAt (40), pressedColour);
        EXPECT_EQ (colourAt (41), frameColour (41 - lowestNote, twoX));
        rig.state.allNotesOff (1);
    }
}

TEST (SkinnedKeyboard, AKeyWithoutALayoutControlIsNeitherDrawnNorPlayed)
{
    KeyboardRig rig;
    rig.layOut (designArea);
    const auto centre = rig.centreOf (40);
    // Drops note 40's control after layout; the keyboard must then neither hit nor draw that key.
    rig.keys[40 - lowestNote].reset();

    // 95 pixels down lies below the black keys, so only a white key could be hit.
    EXPECT_EQ (noteHitAt (rig.keyboard, { centre.x, (float) whiteHeight - 5.0f }), -1);

    const auto snapshot = rig.keyboard.createComponentSnapshot (rig.keyboard.getLocalBounds());
    // Zero alpha, because every framework colour was made transparent and no picture is drawn
    // there.
    EXPECT_EQ (snapshot.getPixelAt ((int) centre.x, rig.keyboard.getHeight() - 5).getAlpha(), 0);
}

namespace
{
/** Records the keyboard's repaint requests without painting anything. */
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Whole-component invalidations are accepted but not recorded.
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;
};
}

TEST (SkinnedKeyboard, APressedWhiteKeyAsksOnceForTheWhiteKeyBelowItToBeRedrawn)
{
    KeyboardRig rig;
    rig.layOut (designArea);
    auto* recorder = new RepaintRecorder();
    // setCachedComponentImage takes ownership, so recorder is never deleted here.
    rig.keyboard.setCachedComponentImage (recorder);

    // Painting twice per step shows that a request comes once per press, not once per paint.
    const auto paintTwice = [&rig] {
        for (int i = 0; i < 2; ++i)
            rig.keyboard.createComponentSnapshot (rig.keyboard.getLocalBounds());
    };

    struct Case
    {
        int pressed, lowerWhiteKey;
    };

    // 40 and 41 are white keys with a white key below them. 37 is black and 36 is the lowest key,
    // so neither asks. 40 again shows the request repeats for a new press.
    for (const auto& c : { Case { 40, 38 }, Case { 41, 40 }, Case { 37, -1 }, Case { 36, -1 }, Case { 40, 38 } })
    {
        SCOPED_TRACE ("pressed " + juce::String (c.pressed));
        recorder->areas.clear();
        rig.state.noteOn (1, c.pressed, 1.0f);
        paintTwice();

        if (c.lowerWhiteKey < 0)
        {
            EXPECT_TRUE (recorder->areas.empty());
        }
        else
        {
            ASSERT_EQ (recorder->areas.size(), 1u) << "asked once per press, not at every paint";
            // The requested area is the lower white key's rectangle, rounded outward.
            EXPECT_EQ (recorder->areas.front(), rig.keyboard.getRectangleForKey (c.lowerWhiteKey).getSmallestIntegerContainer());
        }

        // Releasing and painting again leaves no key down for the next case.
        rig.state.noteOff (1, c.pressed, 0.0f);
        paintTwice();
    }
}
