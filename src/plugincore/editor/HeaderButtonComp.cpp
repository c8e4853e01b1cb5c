/*
 * Gives the header's picture toggles their three skin pictures, chosen by button type.
 */
#include "plugincore/editor/HeaderButtonComp.h"

#include "rui_components/Palette.h"
#include "rui_components/SkinPictures.h"

HeaderButtonComp::HeaderButtonComp()
{
    setClickingTogglesState (true);
    setButtonType (settings);
}

void HeaderButtonComp::setButtonType (ButtonType type)
{
    const char* stems[] = { "settings", "midinolight", "midilight", "addtcontrols" };

    if (! juce::isPositiveAndBelow (static_cast<int> (type), 4))
        return;

    const auto picture = [stem = juce::String (stems[type])] (const char* state) {
        return SkinPictures::loadFileWhenShown (SkinPictures::resolve ("Images/HeaderComp/btn-menu-" + stem + "-" + state + "@2x.png"));
    };

    setImages (false, true, true,
               picture ("default"), 1.0f, palette::clear,
               picture ("hover"), 0.8f, palette::clear,
               picture ("active"), 1.0f, palette::clear, 0.0f);
}
