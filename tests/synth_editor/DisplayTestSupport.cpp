/*
 * Helpers the display tests share. They feed synthetic mouse gestures and typed text to
 * components, read what a number box shows, and bring a window to the front with no component
 * holding the keys. They also name a component for failure messages, compare or save snapshots,
 * and stage a resources folder. The mouse events are built through testsupport, so each drag event
 * is measured from the press. The number-box helpers all reach the slider's text through
 * valueField. ResourcesFixture links the staged skin pictures into the SkinFixture root when built
 * and removes that link when destroyed.
 */
#include "DisplayTestSupport.h"

#include "support/ActiveWindow.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace displaytest
{
void dragMouse (juce::Component& component, juce::Point<float> downAt, std::initializer_list<juce::Point<float>> dragTo)
{
    component.mouseDown (testsupport::mouseEventAt (component, downAt));

    // Kept so the release lands where the last drag ended; with an empty dragTo it is the press
    // point itself.
    auto last = downAt;
    for (auto point : dragTo)
    {
        // Every drag event is built from the press point, not the previous position, so the
        // component sees the total distance from downAt, as in a real drag.
        component.mouseDrag (testsupport::mouseDragEvent (component, downAt, point));
        last = point;
    }

    component.mouseUp (testsupport::mouseDragEvent (component, downAt, last));
}

juce::Label* valueField (juce::Slider& box)
{
    // Returns the first Label child, which in a juce::Slider is its text box; there is none when
    // the slider shows no text box.
    for (auto* child : box.getChildren())
        if (auto* field = dynamic_cast<juce::Label*> (child))
            return field;
    return nullptr;
}

juce::String shownText (juce::Slider& box)
{
    auto* field = valueField (box);
    // An empty string when the box has no value field, so callers can compare without checking for
    // null.
    return field != nullptr ? field->getText() : juce::String();
}

void type (juce::Slider& box, const juce::String& text)
{
    auto* field = valueField (box);
    // ASSERT_NE in a void function returns from it at once, so setText below never runs on a null
    // field.
    ASSERT_NE (field, nullptr) << "the number box has no value field";
    // The synchronous notification lets the slider take the text over before this returns, as
    // pressing return would.
    field->setText (text, juce::sendNotificationSync);
}

bool activateWindowWithoutKeys (juce::Component& window)
{
    // Saved so the component's own setting is restored after the activation has used the temporary
    // true.
    const auto wanted = window.getWantsKeyboardFocus();
    // Lets the window itself take the focus the activation hands out, instead of passing it on to
    // a child.
    window.setWantsKeyboardFocus (true);
    const auto activated = testsupport::activateWindow (window);
    window.setWantsKeyboardFocus (wanted);
    // Drops the focus again so the test starts with no component holding the keys.
    window.giveAwayKeyboardFocus();
    return activated;
}

juce::String describe (juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return "the switch \"" + button->getButtonText() + "\"";
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        return "the drop-down box showing \"" + box->getText() + "\"";
    // Walks up from c, so a slider's label or other inner part is described as the whole number
    // box.
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        if (auto* box = dynamic_cast<juce::Slider*> (p))
            return "the number box showing \"" + shownText (*box) + "\"";
    // typeid's name is implementation-defined and may be mangled; it only serves to tell failures
    // apart.
    return "a " + juce::String (typeid (c).name()) + " named \"" + c.getName() + "\"";
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Image bounds start at the origin, so this compares the two sizes.
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;
    return true;
}

void keepPicture (juce::Component& component, const juce::String& fileName)
{
    const auto file = juce::File (VELMORA_TEST_SCREENSHOTS_DIR).getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    // FileOutputStream writes at the end of an existing file, so the old picture is deleted first
    // to be replaced rather than appended to.
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (component.createComponentSnapshot (component.getLocalBounds()), out));
    // Printed in the style of Google Test's own lines so the path shows among the test output.
    std::cout << "[          ] screenshot " << file.getFullPathName() << "\n";
}

juce::Colour pixelOf (juce::Component& component, int x, int y)
{
    // Each call takes a fresh snapshot, so the colour reflects the component's current size and
    // state.
    return component.createComponentSnapshot (component.getLocalBounds()).getPixelAt (x, y);
}

ResourcesFixture::ResourcesFixture (bool withSkin)
{
    if (withSkin)
        juce::File (VELMORA_TEST_RESOURCES_DIR).getChildFile ("Images").createSymbolicLink (root().getChildFile ("Images"), true);
}

ResourcesFixture::~ResourcesFixture()
{
    root().getChildFile ("Images").deleteFile(); // the link only, when it is one
}
}
