/*
 * Builds the page for both LFOs and keeps each row's widgets, waveform picture and parameters in
 * step. Each Row carries its parameter prefix, hidden sliders and section switch, and addRow
 * places that row's widgets and keeps pointers to them in it. The waveform choice and the
 * retrigger switch write their parameters through the hidden sliders, while the width and offset
 * boxes only redraw the picture. updateUIFromEngine reads waveform, retrigger and rate back from
 * the processor. The cover over each half is recomputed whenever an LFO switch or the enabled
 * switch is clicked.
 */
#include "synth_editor/LCDLfoComp.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

// Every name comes from the LFO number: for 2, the prefix "LFO2 ", the hidden sliders
// "_lfo2WaveValue" and "_lfo2RetrigValue", and the switch "LFO2 Enabled".
LCDLfoComp::Row::Row (int number)
    : prefix ("LFO" + juce::String (number) + " "),
      waveValue ("_lfo" + juce::String (number) + "WaveValue"),
      retrigValue ("_lfo" + juce::String (number) + "RetrigValue"),
      section ("LFO" + juce::String (number) + " Enabled")
{
}

LCDLfoComp::LCDLfoComp (const juce::String& name, AnalogPluginProcessor& owner) : LCDDisplayComp (name, owner)
{
    addRow (rows[0], 10, 38, 40, { 10, 10, 340, 80 });
    addRow (rows[1], 122, 150, 150, { 10, 100, 340, 80 });

    for (auto& row : rows)
        bindSection (row.section);
    setUIEnabled (true);
}

void LCDLfoComp::addRow (Row& row, int labelY, int boxY, int retrigY, juce::Rectangle<int> pictureBounds)
{
    const auto& p = row.prefix;

    // p.substring (3, 4) is the digit after "LFO", so the pictures are named "Waveform Selection1"
    // and "Waveform Selection2".
    row.picture = &place (std::make_shared<LCDWaveformSelComponent> ("Waveform Selection" + p.substring (3, 4)), pictureBounds);

    addLabel ("Wave", { 371, labelY, 84, 24 });
    row.waveformBox = &addComboBox ({ 371, boxY, 70, 24 }, { "Sin", "Tri", "Rect", "Noise", "Noise ramp" }, 2,
                                    row.waveValue, p + "Waveform", true);

    addLabel ("Width", { 461, labelY, 176, 24 });
    row.widthBox = &addNumberBox ({ 461, boxY, 84, 24 }, p + "Pulse Width", "%");
    row.widthBox->numberBox.addListener (this);

    addSeparator (2, { 545, labelY, 5, 51 });
    addSeparator (2, { 635, labelY, 5, 51 });
    addLabel ("Retrig", { 641, labelY, 176, 24 });
    row.retrigButton = &place (std::make_shared<LCDDisplayButton> ("R"), { 645, retrigY, 20, 20 });
    row.retrigValue.bind (parameter (p + "Retrig"), *this, this);
    row.retrigButton->button.addListener (this);

    addSeparator (2, { 725, labelY, 5, 51 });
    addLabel ("Offset", { 731, labelY, 176, 24 });
    row.offsetBox = &addNumberBox ({ 731, boxY, 84, 24 }, p + "Offset");
    row.offsetBox->numberBox.addListener (this);

    addSeparator (2, { 815, labelY, 5, 51 });
    addLabel ("Delay", { 821, labelY, 84, 24 });
    addTimeBox ({ 821, boxY, 84, 24 }, p + "Delay");

    addSeparator (2, { 905, labelY, 5, 51 });
    addLabel ("Attack", { 911, labelY, 84, 24 });
    addTimeBox ({ 911, boxY, 84, 24 }, p + "Attack");
}

void LCDLfoComp::setUIEnabled (bool)
{
    // The covers split the page at half its height, rounded down: for a height of 185, each cover
    // is 92 high and the lower one starts at 92.
    const auto half = static_cast<int> (static_cast<float> (getHeight()) * 0.5f);
    showCover (rows[0].section.cover, ! rows[0].section.isOn(), { 0, 0, getWidth(), half });
    showCover (rows[1].section.cover, ! rows[1].section.isOn(), { 0, half, getWidth(), half });
}

void LCDLfoComp::showWaveform (Row& row, int waveType)
{
    row.picture->waveform.waveType = waveType;
    row.picture->repaint();
}

void LCDLfoComp::showPulseWidthAndOffset (Row& row)
{
    auto& picture = row.picture->waveform;
    // The width is divided by 99 and clamped to 0..1: a box at 50 gives 0.505, and a box at 99 or
    // above gives 1.
    picture.pulseWidth = juce::jlimit (0.0f, 1.0f, static_cast<float> (row.widthBox->numberBox.getValue()) / 99.0f);
    picture.startPhase = static_cast<float> (row.offsetBox->numberBox.getValue());
    row.picture->repaint();
}

void LCDLfoComp::sliderValueChanged (juce::Slider* slider)
{
    for (auto& row : rows)
        if (slider == &row.widthBox->numberBox || slider == &row.offsetBox->numberBox)
            showPulseWidthAndOffset (row);
}

void LCDLfoComp::buttonClicked (juce::Button* button)
{
    for (auto& row : rows)
        if (button == &row.retrigButton->button)
            row.retrigValue.slider.setValue (button->getToggleState() ? 1.0 : 0.0, juce::sendNotificationSync);

    // Either LFO switch or the page's enabled switch recomputes both covers.
    if (button == &rows[0].section.follower.button || button == &rows[1].section.follower.button || button == &enabled.button)
        setUIEnabled (true);
}

void LCDLfoComp::comboBoxChanged (juce::ComboBox* box)
{
    for (auto& row : rows)
    {
        if (box != &row.waveformBox->comboBox)
            continue;

        // The id goes to the waveform parameter unchanged. The picture takes id minus one for ids
        // 2 to 5 and 0 for any other id: id 3 draws wave type 2, and id 1 draws type 0.
        const auto id = box->getSelectedId();
        row.waveValue.slider.setValue (id, juce::sendNotificationSync);
        showWaveform (row, id >= 2 && id <= 5 ? id - 1 : 0);
    }
}

void LCDLfoComp::updateUIFromEngine()
{
    for (auto& row : rows)
    {
        const auto w = processor.getFloatValue (row.prefix + "Waveform");
        row.waveValue.slider.setValue (w, juce::dontSendNotification);
        row.waveformBox->comboBox.setSelectedId (static_cast<int> (w), juce::dontSendNotification);
        // This matches comboBoxChanged by truncating after subtracting one: a value of 4.0 draws
        // type 3, and values below 2 or from 6 up draw type 0.
        const auto type = static_cast<int> (w - 1.0f);
        showWaveform (row, type >= 1 && type <= 4 ? type : 0);
    }

    for (auto& row : rows)
    {
        const auto r = processor.getFloatValue (row.prefix + "Retrig");
        row.retrigValue.slider.setValue (r, juce::dontSendNotification);
        row.retrigButton->button.setToggleState (r > 0.0f, juce::dontSendNotification);
    }

    for (auto& row : rows)
    {
        // A nonzero Sync picks the synchronised rate, otherwise the free rate. The pulse width and
        // offset then come from the boxes, not from the processor.
        const bool synced = processor.getFloatValue (row.prefix + "Sync") != 0.0f;
        row.picture->waveform.cycles = processor.getFloatValue (row.prefix + (synced ? "Rate Sync" : "Rate Free"));
        showPulseWidthAndOffset (row);
    }
}
