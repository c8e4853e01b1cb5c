#pragma once

#include <span>
#include <string>

// The one table of the synth panel's skinned controls. Both the embedded layout
// document (LayoutDocument) and every picture the panel loads (the picture
// painter) are produced from it, so a control's position, picture paths and
// picture size can never disagree between the two.
//
// Plain standard C++ on purpose: the layout writer that uses it must build
// without JUCE, early in the build.
namespace velmora::skin
{

/** How the panel turns an entry into a control; the text is the layout's "style". */
enum class ControlStyle
{
    knob,       // "imageSlider": a 64-frame filmstrip folder
    wheel,      // "imageFader": a 63-frame filmstrip folder
    button,     // "imageButton": on/off pictures in the 100/200 folders
    background, // "imageBgComponent": one picture, with a separate 2x file
    midiKey     // "imageMidiKeyComponent": released/pressed key folders
};

/** What a button picture shows; chosen per stem by the painter. */
enum class ButtonLook
{
    power,
    waveSine,
    waveSaw,
    waveRect,
    modeLowPass,
    modeBandPass,
    modeHighPass,
    modeFormant,
    syncHz,
    syncNote,
    pageSelector
};

/** How a knob's value ring is filled: from the left stop, or from the top centre. */
enum class KnobArc
{
    unipolar,
    bipolar
};

/** One entry of the layout. Sizes are 1x pixels; the 2x pictures are exactly twice. */
struct Control
{
    std::string name;
    double x = 0.0;
    double y = 0.0;
    std::string param;          // empty on keys and backgrounds
    ControlStyle style = ControlStyle::knob;
    int radioGroup = -1;        // -1: not in a radio group
    int maxValue = 0;           // 0: attribute not written (buttons)

    // Picture attributes exactly as the layout writes them (empty: not written).
    std::string image;
    std::string image2x;
    std::string onImage;
    std::string offImage;

    // What the painter needs beyond the paths.
    int width = 0;
    int height = 0;
    std::string onStem;         // buttons: stem of the on picture
    std::string offStem;        // buttons: stem of the off picture
    ButtonLook look = ButtonLook::power;
    KnobArc arc = KnobArc::unipolar;
    std::string caption;        // knobs: the label painted under the knob on the panel
    bool blackKey = false;      // keys
};

/** The 149 entries in document order (the duplicate "keyboardBackPanel" included). */
std::span<const Control> panelControls();

/** One plate of the panel: a section's controls and its caption. A plate with
    a `section` has that section's display selector, whose pictures are the
    plate's frame: the selector covers the plate exactly, so a press on any
    control inside the frame can choose the section's display page. Plates
    never overlap and no plate holds another section's controls. */
struct Plate
{
    const char* caption;        // empty: no caption drawn on the plate
    double x, y, width, height;  // design pixels
    const char* section;        // "Amp1" ...; null: no selector (the noise source)
    const char* stem;           // the selector's picture stem
};

/** The plates, the selector plates in the layout's order of their controls. */
std::span<const Plate> panelPlates();

/** Where a selector frame shows its lamp: this far in from the frame's
    top-left corner, at this size (1x pixels). */
inline constexpr int selectorLampInset = 6;
inline constexpr int selectorLampWidth = 22, selectorLampHeight = 16;

/** The design canvas the layout positions refer to (the panel background's 1x size). */
inline constexpr int canvasWidth = 1437;
inline constexpr int canvasHeight = 619;

/** Frame counts of the filmstrips. */
inline constexpr int knobFrames = 64;
inline constexpr int wheelFrames = 63;

/** The layout's text for a style. */
const char* styleText (ControlStyle style);

/** "Images/Buttons/_x_/" + stem + suffix: the button path pattern with its resolution placeholder. */
std::string buttonPath (const std::string& stem, const char* suffix);

} // namespace velmora::skin
