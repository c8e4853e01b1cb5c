/*
 * Tests the widget look shared by the combo box and the text and image buttons. It covers text
 * heights derived from component height, the combo box's label bounds, fonts and menu colours, and
 * the text button's fills, text colours, text area and picture. Rendering is checked at scales 1
 * and 2 through snapshotArtefact, probe and countPixels. The same component coordinates serve both
 * scales because each check is given the scale.
 */
#include "SkinFixture.h"
#include "WidgetSnapshot.h"

#include "rui_components/KRComboBox.h"
#include "rui_components/KRFonts.h"
#include "rui_components/KRImageButton.h"
#include "rui_components/KRTextButton.h"
#include "rui_components/WidgetLook.h"

#include <gtest/gtest.h>

using namespace ruitest;

namespace
{
// Returns the first Label child, the box's text, or nullptr when there is none.
juce::Label* textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// The colour fills the whole cleared ARGB picture.
juce::Image solidPicture (int w, int h, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, w, h, true);
    picture.clear (picture.getBounds(), colour);
    return picture;
}

// isDark requires full alpha so that transparent pixels are not counted as dark text.
const auto isBright = [] (juce::Colour c) { return c.getBrightness() > 0.6f; };
const auto isDark = [] (juce::Colour c) { return c.getAlpha() == 255 && c.getBrightness() < 0.25f; };
}

TEST (WidgetLook, TextSizesFollowTheComponentHeight)
{
    // Field text is 0.75 of the height and button text 0.6, both capped at 14. Height 20 gives 15
    // and 12; 30 gives 22.5 and 18, each capped to 14.
    const struct
    {
        int height;
        float field, button;
    } cases[] = {
        { 10, 7.5f, 6.0f },
        { 16, 12.0f, 9.6f },
        { 20, 14.0f, 12.0f }, // 15 capped at 14
        { 30, 14.0f, 14.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        EXPECT_FLOAT_EQ (rui_components::widgetlook::fieldTextHeight (c.height), c.field);
        EXPECT_FLOAT_EQ (rui_components::widgetlook::buttonTextHeight (c.height), c.button);
    }

    EXPECT_FLOAT_EQ (rui_components::widgetlook::popupMenuFont().getHeight(), 16.0f);
}

TEST (KRComboBox, FontTextAreaAndArrowFollowTheBoxSize)
{
    KRComboBox box ("TYPES");
    // The box installs its own look and feel member.
    EXPECT_EQ (&box.getLookAndFeel(), &box.comboLookAndFeel);

    for (auto [height, fontHeight] : { std::pair { 20, 14.0f }, std::pair { 16, 12.0f } })
    {
        SCOPED_TRACE (height);
        box.setBounds (0, 0, 100, height);
        auto* label = textLabelOf (box);
        ASSERT_NE (label, nullptr);
        // The font follows fieldTextHeight: 20 * 0.75 = 15, capped to 14, and 16 * 0.75 = 12.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 90, height - 2)) << "text runs under the arrow";
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), fontHeight);
        EXPECT_EQ (label->getFont().getTypefaceName(), rui_components::KRFonts::getMyriadProFont().getTypefaceName());
    }

    // For a 100x20 box the arrow is 7x5, ending at x 93 and centred vertically: (20 - 5) / 2 =
    // 7.5.
    EXPECT_EQ (rui_components::widgetlook::comboBoxArrow (100.0f, 20.0f).getBounds(), juce::Rectangle<float> (86.0f, 7.5f, 7.0f, 5.0f));
}

TEST (KRComboBox, MenusAreBlackWithTheSansFaceAt16)
{
    KRComboBox box ("b");
    auto& laf = box.comboLookAndFeel;
    EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (laf.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff17181b));
    EXPECT_FLOAT_EQ (laf.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_EQ (laf.getPopupMenuFont().getTypefaceName(), rui_components::KRFonts::getMyriadProFont().getTypefaceName());
    // Menus take the 16-point font from getPopupMenuFont while comboFont keeps the box's 14.
    EXPECT_FLOAT_EQ (laf.comboFont.getHeight(), 14.0f) << "the member font is not used for menus";
}

TEST (KRComboBox, SnapshotShowsFillTextAndAnArrowThatFadesWhenDisabled)
{
    KRComboBox box ("TYPES");
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2d2d2d));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white.withAlpha (0.3f));
    box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    box.addItem ("Pad", 1);
    box.addItem ("Bass", 2);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setBounds (0, 0, 100, 20);

    // This is the expected red of the arrow over the 0x2d fill: 0x2d + alpha * (255 - 0x2d) / 255.
    // Enabled uses alpha 230, giving 45 + 48300 / 255 = 234 in integer division. Disabled uses
    // alpha 51, giving 45 + 42 = 87.
    for (auto [enabled, arrowGrey] : { std::pair { true, 0x2d + (230 * (255 - 0x2d)) / 255 },
                                       std::pair { false, 0x2d + (51 * (255 - 0x2d)) / 255 } })
    {
        box.setEnabled (enabled);

        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (enabled ? "enabled " : "disabled ") + juce::String (scale) + "x");
            const auto shot = snapshotArtefact (box, enabled ? "combo-box" : "combo-box-disabled", scale);
            EXPECT_TRUE (near (probe (shot, scale, 70, 10), juce::Colour (0xff2d2d2d))) << "fill";
            EXPECT_NEAR (probe (shot, scale, 89.5f, 8.5f).getRed(), arrowGrey, 3) << "arrow alpha is replaced, not multiplied";
            if (enabled)
            {
                // The bright-pixel threshold grows with the pixel count, 8 per unit area times the
                // scale squared.
                EXPECT_GT (countPixels (shot, scale, { 1, 1, 40, 18 }, isBright), 8 * scale * scale) << "item text";
            }
        }
    }
}

TEST (KRTextButton, StartsOffWithWhiteTextOnGreyAndAClickTurnsItOn)
{
    KRTextButton button ("Load Preset", "");
    button.setBounds (0, 0, 120, 30);

    EXPECT_EQ (button.getButtonText(), "Load Preset");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FLOAT_EQ (button.font.getHeight(), 12.0f);
    EXPECT_EQ (button.font.getTypefacePtr(), rui_components::KRFonts::getMyriadProFont().getTypefacePtr()) << "the embedded face";
    EXPECT_EQ (button.justification, juce::Justification::centred);
    EXPECT_EQ (button.pictureX, 10);

    const auto off = snapshotArtefact (button, "text-button-off", 1);
    // The off fill reads grey 0x424242 at the corner point (3, 3).
    EXPECT_TRUE (near (probe (off, 1, 3, 3), juce::Colour (0xff424242)));
    EXPECT_GT (countPixels (off, 1, { 20, 5, 80, 20 }, isBright), 30);

    button.triggerClick();
    // The posted click must be delivered through the message loop before the toggle flips.
    ASSERT_TRUE (pumpUntil ([&] { return button.getToggleState(); }));

    // A triggered click shows the pressed look until it has been painted once
    // and the button's timer has run.
    button.createComponentSnapshot (button.getLocalBounds());
    ASSERT_TRUE (pumpUntil ([&] { return button.getState() == juce::Button::buttonNormal; }));

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto on = snapshotArtefact (button, "text-button-on", scale);
        // The on fill is amber 0xffa700 with saturation times 0.9, and the text turns dark.
        EXPECT_TRUE (near (probe (on, scale, 3, 3), juce::Colour (0xffffa700).withMultipliedSaturation (0.9f)));
        EXPECT_GT (countPixels (on, scale, { 20, 5, 80, 20 }, isDark), 30 * scale * scale) << "black text";
    }
}

TEST (KRTextButton, FillFollowsToggleMouseAndEnabledState)
{
    KRTextButton button ("b", "");
    const auto offGrey = juce::Colour (0xff424242);
    const auto onAmber = juce::Colour (0xffffa700).withMultipliedSaturation (0.9f);

    // A true third flag contrasts the fill by 0.2 whether or not the second is set. The second
    // alone contrasts it by 0.05, and the first argument picks grey or amber.
    EXPECT_EQ (button.backgroundFor (0, false, false), offGrey);
    EXPECT_EQ (button.backgroundFor (0, true, false), offGrey.contrasting (0.05f));
    EXPECT_EQ (button.backgroundFor (0, true, true), offGrey.contrasting (0.2f));
    EXPECT_EQ (button.backgroundFor (1, false, false), onAmber);
    EXPECT_EQ (button.backgroundFor (1, false, true), onAmber.contrasting (0.2f));

    button.setEnabled (false);
    // Disabling halves the fill's alpha and the off text's alpha, but the on text stays opaque
    // black.
    EXPECT_EQ (button.backgroundFor (1, false, false), onAmber.withMultipliedAlpha (0.5f));
    EXPECT_EQ (button.textColourFor (1), juce::Colour (0xff000000)) << "on text keeps full alpha";
    EXPECT_EQ (button.textColourFor (0), juce::Colours::white.withMultipliedAlpha (0.5f));
}

TEST (KRTextButton, TextAreaFollowsTheFrameworkIndentsMovedDown)
{
    KRTextButton button ("b", "");

    // At 120x30 the side indents are equal, 120 - 7 - 7 = 106. The heights lose 4 at top and
    // bottom, 30 - 8 = 22, and y then sits at 6. A connected left edge cuts the left indent to 5.
    // At 40x10 each side loses 4 and the height 10 - 6 = 4, at y 5.
    const struct
    {
        int w, h, pictureOffset;
        bool connectedLeft;
        juce::Rectangle<int> area;
    } cases[] = {
        { 120, 30, 0, false, { 7, 6, 106, 22 } },
        { 120, 30, 26, false, { 33, 6, 80, 22 } }, // a 16-pixel picture pushes the text 26 right
        { 120, 30, 0, true, { 5, 6, 108, 22 } },
        { 40, 10, 0, false, { 4, 5, 32, 4 } }, // small: the corner-size indent wins
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " +" + juce::String (c.pictureOffset));
        button.setConnectedEdges (c.connectedLeft ? juce::Button::ConnectedOnLeft : 0);
        EXPECT_EQ (button.textArea (c.w, c.h, c.pictureOffset), c.area);
    }
}

TEST (KRTextButton, PictureIsDrawnUnscaledAtItsXAndCentred)
{
    KRTextButton button ("Explore", "");
    button.setBounds (0, 0, 140, 30);
    button.justification = juce::Justification::centredLeft;
    // A 16x10 picture at pictureX 10, centred vertically, covers x 10 to 26 and y (30 - 10) / 2 =
    // 10 to 20. The probes at 9.5 fall just outside it onto the grey fill.
    button.pictures[0] = solidPicture (16, 10, juce::Colours::red);

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (button, "text-button-picture", scale);
        EXPECT_EQ (probe (shot, scale, 18, 15), juce::Colours::red);
        EXPECT_EQ (probe (shot, scale, 10, 10), juce::Colours::red);
        EXPECT_EQ (probe (shot, scale, 9.5f, 15), juce::Colour (0xff424242));
        EXPECT_EQ (probe (shot, scale, 18, 9.5f), juce::Colour (0xff424242));
        // The picture ends at 26, so columns 27 to 32 hold neither picture nor text.
        EXPECT_EQ (countPixels (shot, scale, { 27, 0, 6, 30 }, isBright), 0) << "text starts after the picture";
        EXPECT_GT (countPixels (shot, scale, { 33, 5, 60, 20 }, isBright), 20 * scale * scale);
    }
}

TEST (KRImageButton, ShowsTheOwnersPictures)
{
    KRImageButton button ("Factory Bank");
    EXPECT_EQ (button.getName(), "Factory Bank");

    const auto normal = solidPicture (20, 20, juce::Colour (0xff3050f0));
    // The flags keep the button's size, rescale the pictures with the button and keep their
    // proportions. The same picture serves as normal, over and down image at full opacity.
    button.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, normal, 1.0f, {});
    button.setBounds (0, 0, 40, 40);

    for (int scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        const auto shot = snapshotArtefact (button, "image-button", scale);
        // A 20x20 picture in a 40x40 button also fills the corner point (2, 2), so it was scaled
        // to the button's size.
        EXPECT_EQ (probe (shot, scale, 20, 20), juce::Colour (0xff3050f0)) << "rescaled with the button";
        EXPECT_EQ (probe (shot, scale, 2, 2), juce::Colour (0xff3050f0));
    }
}
