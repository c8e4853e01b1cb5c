/*
 * Builds the page for vibrato, keyboard and voices, unison and glide. Its four drop-downs write
 * parameter values through hidden sliders: the voice count through voiceCounts, the priority as
 * the id, the unison voices as 2 or 4, and the glide mode as 0 or 1. updateUIFromEngine reverses
 * each of these without notification. The covers over the vibrato, unison and glide areas follow
 * their section switches and are redrawn whenever one of those switches is clicked.
 */
#include "synth_editor/LCDVibratoUnisonComp.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

LCDVibratoUnisonComp::LCDVibratoUnisonComp (const juce::String& name, AnalogPluginProcessor& owner)
    : LCDDisplayComp (name, owner)
{
    // Vibrato.
    addSeparator (5, { 5, 38, 5, 134 });
    addLabel ("Vibrato", { 11, 38, 84, 24 });
    addLabel ("Delay", { 11, 66, 84, 24 });
    addTimeBox ({ 11, 94, 84, 24 }, "Vibrato Delay");
    addLabel ("Error", { 11, 122, 84, 24 });
    addNumberBox ({ 11, 150, 84, 24 }, "Vibrato Error", "%");
    addLabel ("Attack", { 101, 66, 84, 24 });
    addTimeBox ({ 101, 94, 84, 24 }, "Vibrato Attack");
    addLabel ("Amt<MW", { 101, 122, 84, 24 });
    addNumberBox ({ 101, 150, 84, 24 }, "Vibrato MW_Amt", "%");

    // Keyboard and voices.
    addSeparator (5, { 365, 38, 5, 134 });
    addLabel ("Keyboard", { 371, 38, 84, 24 });
    addLabel ("Octave", { 371, 66, 84, 24 });
    addNumberBox ({ 371, 94, 84, 24 }, "Keyboard Octave");
    addLabel ("PB Range", { 371, 122, 84, 24 });
    addNumberBox ({ 371, 150, 84, 24 }, "Keyboard Pitch Bend Range");
    addLabel ("Semi", { 461, 66, 84, 24 });
    addNumberBox ({ 461, 94, 84, 24 }, "Keyboard Semi", "st");
    addLabel ("Stretch", { 461, 122, 84, 24 });
    addNumberBox ({ 461, 150, 84, 24 }, "Keyboard Stretch Tuning", "%");
    addLabel ("Detune", { 551, 66, 84, 24 });
    addNumberBox ({ 551, 94, 84, 24 }, "Keyboard Detune");
    addLabel ("Error", { 551, 122, 84, 24 });
    addNumberBox ({ 551, 150, 84, 24 }, "Keyboard Error", "%");
    addLabel ("Voices", { 641, 66, 84, 24 });
    voicesBox = &addComboBox ({ 641, 94, 70, 24 }, { "Mono", "2", "4", "8", "12", "16", "20", "24", "28", "32" }, 0,
                              voicesValue, "Voices");
    addLabel ("Priority", { 641, 122, 84, 24 });
    priorityBox = &addComboBox ({ 641, 150, 70, 24 }, { "High", "Low", "Last" }, 0, priorityValue, "Voice Priority");

    // Unison.
    addSeparator (5, { 905, 38, 5, 134 });
    addLabel ("Unison", { 911, 38, 84, 24 });
    addLabel ("Voices", { 911, 66, 84, 24 });
    unisonVoicesBox = &addComboBox ({ 911, 94, 70, 24 }, { "2", "4" }, 0, unisonVoicesValue, "Unison Voices");
    addLabel ("Delay", { 911, 122, 84, 24 });
    addTimeBox ({ 911, 150, 84, 24 }, "Unison Delay");

    // Glide.
    addSeparator (3, { 995, 38, 5, 80 });
    addLabel ("Glide", { 1001, 38, 84, 24 });
    addLabel ("Mode", { 1001, 66, 84, 24 });
    glideModeBox = &addComboBox ({ 1001, 94, 70, 24 }, { "Const", "Prop" }, 0, glideModeValue, "Glissando Mode");

    // Binds each section's switch, then draws the initial covers.
    for (auto* section : { &vibrato, &unison, &glide })
        bindSection (*section);
    setUIEnabled (true);
}

void LCDVibratoUnisonComp::setUIEnabled (bool)
{
    const auto w = getWidth(), h = getHeight();
    // The covers scale with the page width. For 1200 pixels, columnWidth = int (99.6) = 99 and
    // unisonX = int (991.8) = 991, so the glide cover starts at 1090.
    const auto columnWidth = static_cast<int> (w * 0.166 * 0.5);
    const auto unisonX = static_cast<int> (static_cast<float> (w) * 0.8265f);

    // The vibrato cover spans the left third of the page; the unison and glide covers are one
    // column each, side by side.
    showCover (vibrato.cover, ! vibrato.isOn(), { 0, 0, w / 3, h });
    showCover (unison.cover, ! unison.isOn(), { unisonX, 0, columnWidth, h });
    showCover (glide.cover, ! glide.isOn(), { unisonX + columnWidth, 0, columnWidth, h });
}

void LCDVibratoUnisonComp::buttonClicked (juce::Button* button)
{
    // Only the three section switches redraw the covers; any other button is ignored.
    for (auto* section : { &vibrato, &unison, &glide })
        if (button == &section->follower.button)
            setUIEnabled (true);
}

void LCDVibratoUnisonComp::comboBoxChanged (juce::ComboBox* box)
{
    // Each box maps its id to a value in its own way. Priority stores the id itself. Unison voices
    // write 2 for id 1 and 4 for any other id. Glide mode writes 0 for id 1 and 1 for any other
    // id.
    const auto id = box->getSelectedId();

    // Ids 1 to 10 index voiceCounts, so id 3 takes its third entry; any other id writes 32.
    if (box == &voicesBox->comboBox)
        voicesValue.slider.setValue (id >= 1 && id <= 10 ? voiceCounts[static_cast<size_t> (id - 1)] : 32,
                                     juce::sendNotificationSync);
    else if (box == &priorityBox->comboBox)
        priorityValue.slider.setValue (id, juce::sendNotificationSync);
    else if (box == &unisonVoicesBox->comboBox)
        unisonVoicesValue.slider.setValue (id == 1 ? 2 : 4, juce::sendNotificationSync);
    else if (box == &glideModeBox->comboBox)
        glideModeValue.slider.setValue (id == 1 ? 0 : 1, juce::sendNotificationSync);
}

void LCDVibratoUnisonComp::updateUIFromEngine()
{
    // Sets the hidden slider and the box without notification, so a refresh writes no parameter
    // back.
    auto show = [] (HiddenSlider& hidden, LCDDisplayComboBox& box, float value, int id) {
        hidden.slider.setValue (value, juce::dontSendNotification);
        box.comboBox.setSelectedId (id, juce::dontSendNotification);
    };

    const auto voices = processor.getFloatValue ("Voices");
    // The voice count is looked up in voiceCounts, and its position plus one becomes the box id; a
    // count that is not listed selects id 10.
    const auto voiceItem = std::find (voiceCounts.begin(), voiceCounts.end(), static_cast<int> (voices));
    show (voicesValue, *voicesBox, voices, voiceItem != voiceCounts.end() ? static_cast<int> (voiceItem - voiceCounts.begin()) + 1 : 10);

    const auto priority = processor.getFloatValue ("Voice Priority");
    show (priorityValue, *priorityBox, priority, static_cast<int> (priority));

    const auto unisonVoices = processor.getFloatValue ("Unison Voices");
    // Exactly 2 selects id 1, and any other count selects id 2, matching the 2 or 4 that
    // comboBoxChanged writes.
    show (unisonVoicesValue, *unisonVoicesBox, unisonVoices, unisonVoices == 2.0f ? 1 : 2);

    const auto glideMode = processor.getFloatValue ("Glissando Mode");
    // A glide mode of 0 selects id 1 and 1 selects id 2, reversing the 0 or 1 that comboBoxChanged
    // writes.
    show (glideModeValue, *glideModeBox, glideMode, static_cast<int> (glideMode + 1.0f));
}
