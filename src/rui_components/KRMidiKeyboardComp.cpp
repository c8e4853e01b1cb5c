#include "rui_components/KRMidiKeyboardComp.h"

#include "rui_components/GuiFactory.h"
#include "rui_components/KRConstants.h"
#include "rui_components/SkinPictures.h"

using rui_components::KRConstants;

namespace
{
bool isWhite (int note)
{
    return ! juce::MidiMessage::isMidiNoteBlack (note);
}

juce::String keyName (int keyIndex)
{
    return "key" + juce::String (keyIndex + 1);
}

juce::Image pictureAt (const std::map<int, juce::Image>& pictures, int keyIndex)
{
    const auto found = pictures.find (keyIndex);
    return found != pictures.end() ? found->second : juce::Image();
}

/** `picture` at its size / d x scale, high quality, through the factory's
    shared copies when there is a factory; null stays null. */
juce::Image rescaled (const juce::Image& picture, float d, juce::Point<float> scale, RescaledPictures* shared)
{
    if (! picture.isValid())
        return {};

    const auto w = (int) ((float) picture.getWidth() / d * scale.x);
    const auto h = (int) ((float) picture.getHeight() / d * scale.y);

    if (w <= 0 || h <= 0)
        return {};

    return rescaledPicture (shared, picture, w, h);
}
}

KRMidiKeyboardComp::KRMidiKeyboardComp (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation),
      changedKeys (keyboardState)
{
}

KRMidiKeyboardComp::~KRMidiKeyboardComp() = default;

void KRMidiKeyboardComp::setAvailableRange (int lowestNote, int highestNote)
{
    lowestNote = juce::jlimit (0, 127, lowestNote);
    highestNote = juce::jlimit (lowestNote, 127, highestNote);

    juce::MidiKeyboardComponent::setAvailableRange (lowestNote, highestNote);

    for (int note = lowestNote + 1; note <= highestNote; ++note)
        if (isWhite (note))
            previousWhiteKey[note] = isWhite (note - 1) ? note - 1 : note - 2;
}

void KRMidiKeyboardComp::setParser (GuiXmlParser& parser, GuiFactory& owningFactory)
{
    if (&parser != &layoutParser)
        layoutParser = parser;

    factory = &owningFactory;
    rescaledPictures = &owningFactory.rescaledPictures;

    if (noteKeyHolder == nullptr)
    {
        noteKeyHolder = std::make_unique<ResizableImageBackgroundComp> ("keyboardNoteKey", layoutParser, &owningFactory);
        addChildComponent (*noteKeyHolder);

        for (int i = 0; i <= getRangeEnd() - getRangeStart(); ++i)
            if (const auto control = owningFactory.createdComponents.find (keyName (i));
                control != owningFactory.createdComponents.end() && control->second != nullptr)
                keyControls[i] = control->second;

        scaledPicturesValid = false;
    }

    // The black keys' proportions follow the pictures of the two lowest keys
    // (a white key and the black key above it); without both, keep the current.
    const auto white = keyPicture (0, false, false);
    const auto black = keyPicture (1, false, false);

    if (white.isValid() && black.isValid())
    {
        const auto widthRatio = (float) black.getWidth() / (float) white.getWidth();
        const auto lengthRatio = (float) black.getHeight() / (float) white.getHeight();

        if (widthRatio > 0.0f && widthRatio <= 1.0f && widthRatio != getBlackNoteWidthProportion())
            setBlackNoteWidthProportion (widthRatio);

        if (lengthRatio > 0.0f && lengthRatio <= 1.0f && lengthRatio != getBlackNoteLengthProportion())
            setBlackNoteLengthProportion (lengthRatio);
    }
}

void KRMidiKeyboardComp::resized()
{
    juce::MidiKeyboardComponent::resized();
    followDrawnBlackKeys();

    uses2x = targetArea.getWidth() > sourceArea.getWidth();

    if (noteKeyHolder == nullptr)
        return;

    noteKeyHolder->sourceArea = sourceArea;
    noteKeyHolder->targetArea = targetArea;
    noteKeyHolder->resized();
    uses2x = targetArea.getWidth() > sourceArea.getWidth();

    // Before the owner has given the areas (the framework lays the keys out
    // as their widths are set) no set is in use yet: nothing is decoded.
    if (sourceArea.isEmpty() || targetArea.isEmpty())
        return;

    rescalePictures();
}

juce::Image KRMidiKeyboardComp::keyPicture (int keyIndex, bool pressed, bool twoX)
{
    auto& held = pressed ? (twoX ? pressed2x : pressed1x) : (twoX ? released2x : released1x);

    if (const auto found = held.find (keyIndex); found != held.end())
        return found->second;

    if (factory == nullptr)
        return {};

    const auto name = keyName (keyIndex);
    const auto picture = factory->cachedPicture (name, pressed ? 1 : 0, twoX, [this, &name, pressed, twoX] {
        const auto data = layoutParser.getData (name);
        const auto folder = (pressed ? data.onImage : data.image) + "/" + name + "/"
                          + (twoX ? KRConstants::ASSETS_2X_FOLDER_VALUE : KRConstants::ASSETS_1X_FOLDER_VALUE);
        return SkinPictures::firstPngIn (SkinPictures::resolve (folder));
    });

    // A missing picture leaves its key without one in that state.
    if (picture.isValid())
        held[keyIndex] = picture;

    return picture;
}

juce::Image KRMidiKeyboardComp::scaledForLayout (const juce::Image& picture) const
{
    // At exactly 1x scale with the 1x set the pictures are drawn as loaded.
    if (! uses2x && scaledPicturesScale == juce::Point<float> (1.0f, 1.0f))
        return picture;

    return rescaled (picture, uses2x ? 2.0f : 1.0f, scaledPicturesScale, rescaledPictures);
}

void KRMidiKeyboardComp::rescalePictures()
{
    auto scale = noteKeyHolder->scale;

    if (scale.x == 0.0f)
        scale.x = 1.0f;

    if (scale.y == 0.0f)
        scale.y = 1.0f;

    if (scaledPicturesValid && scale == scaledPicturesScale && uses2x == scaledPicturesUse2x)
        return;

    scaledPicturesValid = true;
    scaledPicturesScale = scale;
    scaledPicturesUse2x = uses2x;

    // Pressed pictures are made as keys are first drawn pressed.
    pressedScaled.clear();

    for (int i = 0; i <= getRangeEnd() - getRangeStart(); ++i)
        releasedScaled[i] = scaledForLayout (keyPicture (i, false, uses2x));

    // The other set is let go of, here and in the factory's cache.
    auto& otherReleased = uses2x ? released1x : released2x;
    auto& otherPressed = uses2x ? pressed1x : pressed2x;

    if (! otherReleased.empty() || ! otherPressed.empty())
    {
        otherReleased.clear();
        otherPressed.clear();

        if (factory != nullptr)
            for (int i = 0; i <= getRangeEnd() - getRangeStart(); ++i)
                factory->letGoOfSet (keyName (i), ! uses2x);
    }
}

ResizableImageComponent* KRMidiKeyboardComp::keyControl (int keyIndex) const
{
    const auto found = keyControls.find (keyIndex);
    return found != keyControls.end() ? found->second.getComponent() : nullptr;
}

juce::Range<float> KRMidiKeyboardComp::getKeyPosition (int midiNoteNumber, float targetKeyWidth) const
{
    if (keyControls.empty())
        return juce::MidiKeyboardComponent::getKeyPosition (midiNoteNumber, targetKeyWidth);

    const auto* control = keyControl (midiNoteNumber - getRangeStart());

    if (control == nullptr)
        return {};

    // The framework measures every key from the lowest key's start, so the
    // lowest key starts at the keyboard's edge and all others lie where drawn.
    const auto left = control->floatBounds.getX() - (float) getX();
    const auto right = control->floatBounds.getRight() - (float) getX();

    if (midiNoteNumber == getRangeStart())
        return { 0.0f, juce::jmax (0.0f, right) };

    return { left, right };
}

void KRMidiKeyboardComp::followDrawnBlackKeys()
{
    // A black key is hit above the black-note length; make that length reach
    // the bottom of the drawn black keys (placed ones only).
    if (getHeight() <= 0)
        return;

    float lowestBottom = 0.0f;

    for (const auto& [keyIndex, control] : keyControls)
        if (control != nullptr && ! control->getBounds().isEmpty() && ! isWhite (getRangeStart() + keyIndex))
            lowestBottom = juce::jmax (lowestBottom, control->floatBounds.getBottom() - (float) getY());

    if (lowestBottom <= 0.0f)
        return;

    const auto proportion = juce::jlimit (0.0f, 1.0f, lowestBottom / (float) getHeight());

    if (proportion != getBlackNoteLengthProportion())
        setBlackNoteLengthProportion (proportion);
}

void KRMidiKeyboardComp::drawKey (int midiNoteNumber, juce::Graphics& g, bool isDown)
{
    const auto keyIndex = midiNoteNumber - getRangeStart();

    if (isDown && scaledPicturesValid && pressedScaled.count (keyIndex) == 0)
        pressedScaled[keyIndex] = scaledForLayout (keyPicture (keyIndex, true, uses2x));

    const auto picture = pictureAt (isDown ? pressedScaled : releasedScaled, keyIndex);
    const auto* control = keyControl (keyIndex);

    if (control == nullptr)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    const auto offset = control->getPosition() - getPosition();

    g.reduceClipRegion ({ offset.x, offset.y, control->getWidth(), control->getHeight() });
    g.setOrigin (offset);

    if (! picture.isValid() || g.isClipEmpty())
        return;

    const auto& bounds = control->floatBounds;
    g.drawImageTransformed (picture,
                            juce::AffineTransform::scale (bounds.getWidth() / (float) picture.getWidth(),
                                                          bounds.getHeight() / (float) picture.getHeight())
                                .translated (bounds.getX() - (float) control->getX(),
                                             bounds.getY() - (float) control->getY()));
}

void KRMidiKeyboardComp::repaintChangedKeys()
{
    changedKeys.take ([this] (int note) {
        if (getRangeStart() <= note && note <= getRangeEnd())
            repaint (getRectangleForKey (note).getSmallestIntegerContainer());
    });
}

void KRMidiKeyboardComp::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float>,
                                        bool isDown, bool, juce::Colour, juce::Colour)
{
    drawKey (midiNoteNumber, g, isDown);

    if (! isDown)
    {
        lowerKeyRepaintAsked.erase (midiNoteNumber);
        return;
    }

    // A pressed key's picture may reach into the white key below it, which
    // must then be redrawn over it; ask once per press, not at every paint.
    const auto previous = previousWhiteKey.find (midiNoteNumber);

    if (previous == previousWhiteKey.end() || previous->second < getRangeStart()
        || ! lowerKeyRepaintAsked.insert (midiNoteNumber).second)
        return;

    const auto area = getRectangleForKey (previous->second).getSmallestIntegerContainer().getIntersection (getLocalBounds());

    if (! area.isEmpty())
        repaint (area);
}

void KRMidiKeyboardComp::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float>,
                                        bool isDown, bool, juce::Colour)
{
    drawKey (midiNoteNumber, g, isDown);
}
