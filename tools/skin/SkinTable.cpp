/*
 * Builds the panel's control table and plate list, which both the skin painter and the layout
 * writer read, so picture paths, positions and sizes agree. Small factories fill Control records
 * for knobs, wheels, buttons, keys and background pictures with their picture paths and 1x sizes.
 * makeTable assembles them in a fixed order that the layout document keeps. panelControls builds
 * that table on its first call and returns the same entries afterwards.
 */
#include "SkinTable.h"

#include <vector>

namespace velmora::skin
{
namespace
{
// 1x picture sizes. Knob centres sit 62 px apart in a row, so a 50 px knob
// leaves room for its neighbours; the section switches are 36 px wide so they
// fit between a section's selector and its first knob everywhere.
constexpr int knobSize = 50;
// Pitch and mod wheel pictures are 26 x 68 at 1x.
constexpr int wheelWidth = 26, wheelHeight = 68;
constexpr int powerWidth = 36, powerHeight = 18;
constexpr int optionWidth = 22, optionHeight = 18;   // waveform and sync options, 25 px apart
constexpr int modeWidth = 23, modeHeight = 18;       // filter modes, 25-26 px apart

// The key x positions place 36 white keys 35.75 px apart; a white picture of
// 35 px leaves the hairline gap between keys. The black length is the share of
// the white length the keyboard expects of its black notes (0.643).
constexpr int whiteKeyWidth = 35, whiteKeyHeight = 140;
constexpr int blackKeyWidth = 22, blackKeyHeight = 90;
// Size of the keyboard back-panel picture, used by both back-panel entries.
constexpr int backPanelWidth = 1287, backPanelHeight = 140;
// Display size; paintPanel draws the display picture at this size through the "lcdDisplay" entry.
constexpr int lcdWidth = 1100, lcdHeight = 186;

// The image field holds a folder path ending in "/" that is named after the knob, or after
// `folder` when one is given, so a sync-rate knob can reuse the frames of its free-rate twin.
Control knob (std::string name, std::string param, double x, double y, std::string caption,
              KnobArc arc = KnobArc::unipolar, std::string folder = {})
{
    Control c;
    // Reads name before the next line moves it; swapping these two lines would build the path from
    // an empty string.
    c.image = "Images/Knobs/" + (folder.empty() ? name : folder) + "/";
    c.name = std::move (name);
    c.param = std::move (param);
    c.x = x;
    c.y = y;
    c.style = ControlStyle::knob;
    c.maxValue = knobFrames;
    c.width = c.height = knobSize;
    c.caption = std::move (caption);
    c.arc = arc;
    return c;
}

// Like knob, but wheel-sized and using the wheel frame count; the image folder is always named
// after the wheel.
Control wheel (std::string name, std::string param, double x, double y, KnobArc arc)
{
    Control c;
    c.image = "Images/Knobs/" + name + "/";
    c.name = std::move (name);
    c.param = std::move (param);
    c.x = x;
    c.y = y;
    c.style = ControlStyle::wheel;
    c.maxValue = wheelFrames;
    c.width = wheelWidth;
    c.height = wheelHeight;
    c.arc = arc;
    return c;
}

// offStem defaults to onStem, so one stem can name both pictures. For stem "LFO1_Sync_Hz" the
// pictures are "Images/Buttons/_x_/LFO1_Sync_Hz_On.png" and "..._Off.png".
Control button (std::string name, std::string param, double x, double y, int group, ButtonLook look,
                 std::string onStem, std::string offStem = {})
{
    Control c;
    c.name = std::move (name);
    c.param = std::move (param);
    c.x = x;
    c.y = y;
    c.style = ControlStyle::button;
    c.radioGroup = group;
    c.look = look;
    // Copied rather than moved, because the next line still reads onStem when offStem is empty.
    c.onStem = onStem;
    c.offStem = offStem.empty() ? onStem : offStem;
    c.onImage = buttonPath (c.onStem, "_On.png");
    c.offImage = buttonPath (c.offStem, "_Off.png");

    switch (look)
    {
        case ButtonLook::power:        c.width = powerWidth;    c.height = powerHeight;    break;
        // A page selector keeps the default size here; makeTable sets it from the selector's
        // plate.
        case ButtonLook::pageSelector: break; // sized by its plate
        case ButtonLook::modeLowPass:
        case ButtonLook::modeBandPass:
        case ButtonLook::modeHighPass:
        case ButtonLook::modeFormant:  c.width = modeWidth;     c.height = modeHeight;     break;
        case ButtonLook::waveSine:
        case ButtonLook::waveSaw:
        case ButtonLook::waveRect:
        case ButtonLook::syncHz:
        case ButtonLook::syncNote:     c.width = optionWidth;   c.height = optionHeight;   break;
    }
    return c;
}

Control power (std::string name, std::string param, double x, double y, std::string onStem = {})
{
    // Copies name before it is moved into button, since the stem is still needed as an argument.
    auto stem = name;
    return button (std::move (name), std::move (param), x, y, -1, ButtonLook::power,
                   onStem.empty() ? stem : onStem, stem);
}

// A static picture with a maximum value of 1, carrying both its 1x and 2x paths and its size.
Control background (std::string name, double x, double y, std::string image, std::string image2x,
                    int width, int height)
{
    Control c;
    c.name = std::move (name);
    c.x = x;
    c.y = y;
    c.style = ControlStyle::background;
    c.maxValue = 1;
    c.image = std::move (image);
    c.image2x = std::move (image2x);
    c.width = width;
    c.height = height;
    return c;
}

// Holds x positions for the 61 keys, indexed from 0 in the order makeTable adds them; key reads
// keyX[index], so index must stay below 61.
constexpr double keyX[] = {
    126, 149, 162.5, 192, 197.5, 233.3, 254.5, 269, 295, 304, 335.5, 339.6, 376, 398.5, 411, 440.5,
    446.5, 482, 502.5, 517.5, 543.5, 552.5, 583.5, 588, 624.5, 646, 659.5, 688.5, 695, 730, 751,
    765.5, 792, 801, 832.5, 836, 873, 895.5, 909.5, 939, 944, 979.5, 1001.5, 1015.5, 1042.5, 1051,
    1083.5, 1086.5, 1124, 1148, 1160.5, 1192, 1196, 1232, 1255, 1268, 1296, 1303.5, 1337, 1339.5, 1377
};

// Pitch classes 1, 3, 6, 8 and 10 are black. For example, index 13 gives 13 % 12 = 1, a black key
// named "key14". All keys share the Normal and Down folders; the blackKey flag and the size tell
// them apart.
Control key (int index)
{
    // key1 is a C; the keys follow the chromatic scale upwards.
    const int pitchClass = index % 12;
    const bool black = pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;

    Control c;
    c.name = "key" + std::to_string (index + 1);
    c.x = keyX[index];
    c.y = 475;
    c.style = ControlStyle::midiKey;
    c.maxValue = 1;
    c.image = "Images/Keyboard/Normal/";
    c.onImage = "Images/Keyboard/Down/";
    c.blackKey = black;
    c.width = black ? blackKeyWidth : whiteKeyWidth;
    c.height = black ? blackKeyHeight : whiteKeyHeight;
    return c;
}

// Adds eight buttons, four modes times two variants, all sharing the "<filter> Mode" parameter and
// one radio group. For example, Filter1 yields names such as "Filter1 Mode_BP_type2" with picture
// stem "Filter1_Mode_BP".
void addFilterModes (std::vector<Control>& v, const std::string& filter, int group, double y)
{
    struct Mode { const char* suffix; ButtonLook look; double x; };
    // The option names are button names, not responses: "_BP" selects the
    // high-passes (mode values 7 and 8) and "_HP" the band-passes (3 and 4).
    // Each button shows the response it plays.
    constexpr Mode modes[] = { { "LP", ButtonLook::modeLowPass, 1097 }, { "BP", ButtonLook::modeHighPass, 1122 },
                               { "HP", ButtonLook::modeBandPass, 1148 }, { "Formant", ButtonLook::modeFormant, 1173 } };

    // The "_type2" variants lie on the same spot with the same pictures; the
    // panel shows one variant of each mode at a time.
    for (const char* variant : { "", "_type2" })
        for (const auto& m : modes)
            v.push_back (button (filter + " Mode_" + m.suffix + variant, filter + " Mode", m.x, y, group, m.look,
                                 filter + "_Mode_" + m.suffix));
}

// The entries are added in this order: 33 knobs, 2 wheels, 26 option buttons, 10 page selectors,
// 13 power switches, 61 keys and 4 background pictures. That makes 149 entries, matching the
// reserve.
std::vector<Control> makeTable()
{
    using A = KnobArc;
    std::vector<Control> v;
    v.reserve (149);

    v.push_back (knob ("KNOBS_MASTER-VOLUME", "Master Volume", 51, 90, "VOLUME"));
    v.push_back (knob ("KNOBS_NOISE-LEVEL", "Noise Level", 52, 181, "LEVEL"));
    v.push_back (knob ("KNOBS_NOISE-1-VCF-2", "Noise F1_F2", 52, 284, "F1 - F2", A::bipolar));
    v.push_back (knob ("KNOBS_NOISE-COLOR", "Noise Color", 52, 376, "COLOR", A::bipolar));
    v.push_back (knob ("KNOBS_LFO-1-RATE", "LFO1 Rate Free", 180, 90, "RATE"));
    v.push_back (knob ("KNOBS_LFO-1-Sync", "LFO1 Rate Sync", 180, 90, "RATE", A::unipolar, "KNOBS_LFO-1-RATE"));
    v.push_back (knob ("KNOBS_LFO-2-RATE", "LFO2 Rate Free", 180, 376, "RATE"));
    v.push_back (knob ("KNOBS_LFO-2-Sync", "LFO2 Rate Sync", 180, 376, "RATE", A::unipolar, "KNOBS_LFO-2-RATE"));
    v.push_back (knob ("KNOBS_VCO-1-LEVEL", "Osc1 Level", 377, 90, "LEVEL"));
    v.push_back (knob ("KNOBS_VCO-1-OCTAVE", "Osc1 Octave", 544, 90, "OCTAVE", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-1-SEMI", "Osc1 Semi", 606, 90, "SEMI", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-1-DETUNE", "Osc1 Detune", 668, 90, "DETUNE", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-1-1-VCF-2", "Osc1 F1_F2", 730, 90, "F1 - F2", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-2-LEVEL", "Osc2 Level", 377, 376, "LEVEL"));
    v.push_back (knob ("KNOBS_VCO-2-OCTAVE", "Osc2 Octave", 544, 376, "OCTAVE", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-2-SEMI", "Osc2 Semi", 606, 376, "SEMI", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-2-DETUNE", "Osc2 Detune", 668, 376, "DETUNE", A::bipolar));
    v.push_back (knob ("KNOBS_VCO-2-1-VCF-2", "Osc2 F1_F2", 730, 376, "F1 - F2", A::bipolar));
    v.push_back (knob ("KNOBS_VCF-1-LEVEL", "Filter1 Freq Mod Env", 858, 90, "ENV", A::bipolar));
    v.push_back (knob ("KNOBS_VCF-1-CUTOFF", "Filter1 Frequency", 920, 90, "CUTOFF"));
    v.push_back (knob ("KNOBS_VCF-1-RESO", "Filter1 Resonance", 983, 90, "RESO"));
    v.push_back (knob ("KNOBS_VCF-1-TO-VCF-2", "Filter1 To F2", 1045, 90, "TO F2"));
    v.push_back (knob ("KNOBS_VCF-2-LEVEL", "Filter2 Freq Mod Env", 858, 376, "ENV", A::bipolar));
    v.push_back (knob ("KNOBS_VCF-2-CUTOFF", "Filter2 Frequency", 920, 376, "CUTOFF"));
    v.push_back (knob ("KNOBS_VCO-2-RESO", "Filter2 Resonance", 982, 376, "RESO"));
    v.push_back (knob ("KNOBS_VCA-1-PAN", "Amp1 Pan", 1292, 90, "PAN", A::bipolar));
    v.push_back (knob ("KNOBS_VCA-1-LEVEL", "Amp1 Level", 1354, 90, "LEVEL"));
    v.push_back (knob ("KNOBS_VIBREATO-DEPTH", "Vibrato Amount", 1292, 181, "DEPTH"));
    v.push_back (knob ("KNOBS_VIBREATO-RATE", "Vibrato Rate", 1354, 181, "RATE"));
    v.push_back (knob ("KNOBS_UNISON-DETUNE", "Unison Detune", 1292, 284, "DETUNE"));
    v.push_back (knob ("KNOBS_UNISON-GLIDE", "Glissando Time", 1354, 284, "TIME"));
    v.push_back (knob ("KNOBS_VCA-2-PAN", "Amp2 Pan", 1292, 376, "PAN", A::bipolar));
    v.push_back (knob ("KNOBS_VCA-2-LEVEL", "Amp2 Level", 1354, 376, "LEVEL"));

    // The pitch wheel springs back to its centre frame; the mod wheel starts at the bottom.
    v.push_back (wheel ("WHEEL_Pitch", "PitchBend", 35, 545, A::bipolar));
    v.push_back (wheel ("WHEEL_Mod", "Mod-Wheel", 72, 546, A::unipolar));

    using L = ButtonLook;
    // Each option row has its own radio group (1001 to 1006); all page selectors share 1010, and
    // power switches use none.
    v.push_back (button ("Osc2_Waveform_Sine", "Osc2 Waveform", 430, 383, 1001, L::waveSine, "Osc2_Waveform_Sine"));
    v.push_back (button ("Osc2_Waveform_Sawtooth", "Osc2 Waveform", 455, 383, 1001, L::waveSaw, "Osc2_Waveform_Sawtooth"));
    v.push_back (button ("Osc2_Waveform_Rect", "Osc2 Waveform", 481, 383, 1001, L::waveRect, "Osc2_Waveform_Rect"));
    addFilterModes (v, "Filter2", 1002, 383);
    addFilterModes (v, "Filter1", 1003, 96);
    v.push_back (button ("Osc1 Waveform_Sine", "Osc1 Waveform", 430, 96, 1004, L::waveSine, "Osc1_Waveform_Sine"));
    v.push_back (button ("Osc1 Waveform_Sawtooth", "Osc1 Waveform", 455, 96, 1004, L::waveSaw, "Osc1_Waveform_Sawtooth"));
    v.push_back (button ("Osc1 Waveform_Rect", "Osc1 Waveform", 480, 96, 1004, L::waveRect, "Osc1_Waveform_Rect"));
    v.push_back (button ("LFO1 Sync_Hz", "LFO1 Sync", 234, 96, 1005, L::syncHz, "LFO1_Sync_Hz"));
    v.push_back (button ("LFO1 Sync_Note", "LFO1 Sync", 259, 96, 1005, L::syncNote, "LFO1_Sync_Note"));
    v.push_back (button ("LFO2 Sync_Hz", "LFO2 Sync", 234, 383, 1006, L::syncHz, "LFO2_Sync_Hz"));
    v.push_back (button ("LFO2 Sync_Note", "LFO2 Sync", 259, 383, 1006, L::syncNote, "LFO2_Sync_Note"));

    // One page selector per plate that has a section. It takes the plate's position and size,
    // truncated to whole pixels, and its picture stem, so two plates can share selector pictures.
    for (const auto& p : panelPlates())
    {
        if (p.section == nullptr)
            continue;

        auto selector = button (std::string ("1group_Selection_") + p.section, "1group_Selection", p.x, p.y, 1010,
                                L::pageSelector, std::string ("1group_Selection_") + p.stem);
        selector.width = (int) p.width;
        selector.height = (int) p.height;
        v.push_back (selector);
    }

    v.push_back (power ("BUTTON_VCO-1", "Osc1 Enabled", 338, 96));
    v.push_back (power ("BUTTON_VCO-2", "Osc2 Enabled", 338, 383));
    v.push_back (power ("BUTTON_VCF-1", "Filter1 Enabled", 818, 96));
    v.push_back (power ("BUTTON_VCF-2", "Filter2 Enabled", 818, 383));
    v.push_back (power ("BUTTON_SLAVE", "Filter2 Follow", 1051, 383));
    v.push_back (power ("BUTTON_NOISE", "Noise Enabled", 60, 244));
    v.push_back (power ("BUTTON_LFO-1", "LFO1 Enabled", 141, 96));
    v.push_back (power ("BUTTON_LFO-2", "LFO2 Enabled", 142, 383));
    v.push_back (power ("BUTTON_VCA-1", "Amp1 Enabled", 1252, 96));
    v.push_back (power ("BUTTON_VCA-2", "Amp2 Enabled", 1251, 383));
    v.push_back (power ("BUTTON_VIBRATO", "Vibrato Enabled", 1252, 188));
    v.push_back (power ("BUTTON_GLIDE", "Glissando Enabled", 1360, 244, "BUTTON_VIBRATO"));
    v.push_back (power ("BUTTON_UNISON", "Unison Enabled", 1252, 291));

    // One entry per keyX position, from key1 to key61.
    for (int i = 0; i < 61; ++i)
        v.push_back (key (i));

    // The back panel is listed twice; a reader keeps the later entry (y 476).
    for (double y : { 475.0, 476.0 })
        v.push_back (background ("keyboardBackPanel", 126, y, "Images/Keyboard/backpanel.png",
                                 "Images/Keyboard/backpanel_2x.png", backPanelWidth, backPanelHeight));
    v.push_back (background ("keyboardNoteKey", 179, 475, "Images/Keyboard/keyboard_white_note.png",
                             "Images/Keyboard/keyboard_white_note_200.png", whiteKeyWidth, whiteKeyHeight));
    v.push_back (background ("lcdDisplay", 117, 157, "Images/lcd_display.png", "Images/lcd_display_2x.png",
                             lcdWidth, lcdHeight));
    return v;
}
} // namespace

// Upper and lower rows of plates are 96 px tall, so the two filters' frames
// share one pair of pictures.
constexpr Plate plates[] = {
    { "MASTER", 25, 58, 83, 96, "Master", "Master" },
    { "", 25, 158, 83, 283, nullptr, nullptr },
    { "LFO 1", 110, 58, 192, 96, "LFO1", "LFO1" },
    { "LFO 2", 110, 345, 192, 96, "LFO2", "LFO2" },
    { "OSCILLATOR 1", 306, 58, 482, 96, "Osc1", "Osc1" },
    { "OSCILLATOR 2", 306, 345, 482, 96, "Osc2", "Osc2" },
    { "FILTER 1", 787, 58, 428, 96, "Filter1", "Filter1" },
    { "FILTER 2", 787, 345, 428, 96, "Filter2", "Filter1" },
    { "VIBRATO", 1220, 153, 192, 192, "Vibrato", "Vibrato" },
    { "AMP 1", 1220, 58, 192, 94, "Amp1", "Amp1" },
    { "AMP 2", 1220, 345, 192, 96, "Amp2", "Amp2" },
};

// Returns a view of the constant plate array, which lives for the whole program.
std::span<const Plate> panelPlates()
{
    return plates;
}

std::span<const Control> panelControls()
{
    // Built once on the first call; the function-local static makes that first build run once even
    // if several threads call at the same time. Later calls return views of the same storage.
    static const std::vector<Control> table = makeTable();
    return table;
}

// Maps each style to the component type name written into the layout document. The return after
// the switch covers values outside the enum and falls back to the slider type.
const char* styleText (ControlStyle style)
{
    switch (style)
    {
        case ControlStyle::knob:       return "imageSlider";
        case ControlStyle::wheel:      return "imageFader";
        case ControlStyle::button:     return "imageButton";
        case ControlStyle::background: return "imageBgComponent";
        case ControlStyle::midiKey:    return "imageMidiKeyComponent";
    }
    return "imageSlider";
}

// Every button picture lives in the single folder "Images/Buttons/_x_/"; the suffix carries the
// state and the ".png" extension.
std::string buttonPath (const std::string& stem, const char* suffix)
{
    return "Images/Buttons/_x_/" + stem + suffix;
}

} // namespace velmora::skin
