/*
 * Builds the envelope page: an ADSR drawing, two velocity boxes, five time or level columns and a
 * loop drop-down box, all bound to parameters named with the envelope prefix. Values flow both
 * ways. A column box's change reaches `sliderValueChanged` and is turned into the editor's
 * envelope data, and edits made in the editor arrive through the `onEnvelop` callbacks and write
 * boxes or hidden sliders synchronously. `updateUIFromEngine` reloads everything from the
 * processor after a preset change. Times go through `EnvelopeTimeMapping`, except the sustain
 * time, which goes through its box's shown value.
 */
#include "synth_editor/LCDEnvelopePageComp.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "synth_editor/EnvelopeTimeMapping.h"

using EnvelopeTimeMapping::shareOfTime;
using EnvelopeTimeMapping::timeOfShare;

namespace
{
// The sustain-time segment is drawn from the seconds its box prints (the
// engine's, through the parameter's curve), a whole time unit being 1000 s,
// so the drawing and the text always tell the same time.
float sustainShareOf (NumberBoxComp& box, double value) { return static_cast<float> (box.shownValue (value)) / 1000.0f; }
// The inverse of `sustainShareOf`: a share of 0.5 asks the box for the value it would show as 500.
double sustainValueOfShare (NumberBoxComp& box, float share) { return box.valueOfShown (share * 1000.0); }
} // namespace

LCDEnvelopePageComp::LCDEnvelopePageComp (const juce::String& name, AnalogPluginProcessor& owner, const juce::String& prefix)
    : LCDDisplayComp (name, owner), envelopePrefix (prefix)
{
    const auto& e = envelopePrefix;

    // `adsrWidget` points into `childComps`, which owns the widget.
    adsrWidget = &place (std::make_shared<LCDAdsrComponent> ("ADSR Component"), { 14, 10, 330, 166 });

    addLabel ("Att<Vel", { 371, 10, 84, 24 });
    addNumberBox ({ 371, 38, 84, 24 }, e + "Vel_Att");
    addLabel ("Env<Vel", { 371, 66, 84, 24 });
    addNumberBox ({ 371, 94, 84, 24 }, e + "Vel_Env");

    // The envelope's columns: a separator, the name, the box.
    struct Column
    {
        int x;
        const char* label;
        const char* parameter;
        bool isTime;
        // A box name takes the place of the parameter-based name; "sustainTime" makes that box
        // read seconds.
        const char* boxName;
        // Where the created box's address is written, so the handlers can tell the boxes apart
        // later.
        LCDDisplayNumberBox** box;
    };
    // Columns start 90 units apart: the label's 6-unit offset plus its 84-unit width.
    const Column columns[] = {
        { 545, "Attack", "Attack", true, nullptr, &attackBox },
        { 635, "Decay", "Decay", true, nullptr, &decayBox },
        { 725, "Sustain", "Sustain", false, nullptr, &sustainBox },
        { 815, "S.Time", "Sustain Time", true, "sustainTime", &sustainTimeBox },
        { 905, "Release", "Release", true, nullptr, &releaseBox },
    };

    for (const auto& column : columns)
    {
        addSeparator (2, { column.x, 10, 5, 51 });
        addLabel (column.label, { column.x + 6, 10, 84, 24 });
        const juce::Rectangle<int> boxBounds { column.x + 6, 38, 84, 24 };
        // The time columns get time boxes; the sustain level gets a plain number box.
        auto& box = column.isTime ? addTimeBox (boxBounds, e + column.parameter, column.boxName)
                                  : addNumberBox (boxBounds, e + column.parameter);
        // Only the column boxes report to this page, so that moving one redraws the editor; the
        // velocity boxes do not.
        box.numberBox.addListener (this);
        *column.box = &box;
    }

    addSeparator (2, { 995, 10, 5, 51 });
    addLabel ("Loop", { 1001, 10, 84, 24 });
    // Index 1 selects id 2 ("AD - R") at first; `updateUIFromEngine` then replaces the selection
    // with the parameter's value.
    loopBox = &addComboBox ({ 1001, 38, 70, 24 }, { "OFF", "AD - R", "ADR - R", "ADS - AR" }, 1, loopMode, e + "Loop");

    // Hidden sliders carry slope, legato and free, and each reports back to `sliderValueChanged`.
    envSlopeValue.bind (parameter (e + "Slope"), *this, this);
    envLegatoValue.bind (parameter (e + "Legato"), *this, this);
    envFreeValue.bind (parameter (e + "Free"), *this, this);

    // Edits made in the editor come back through the `onEnvelop` callbacks; the destructor removes
    // this listener.
    envelopeEditor().addListener (this);
}

void LCDEnvelopePageComp::addModulationGroup (int x, const juce::String& title, int titleWidth,
                                              std::initializer_list<std::pair<const char*, juce::String>> entries)
{
    addSeparator (3, { x, 95, 5, 80 });
    addLabel (title, { x + 6, 94, titleWidth, 24 });

    // Each entry adds a label-and-box column, 90 units on from the last, starting at x + 6:
    // entries at x = 100 put the boxes at 106, 196, 286 and so on.
    int column = x + 6;
    for (const auto& [name, id] : entries)
    {
        addLabel (name, { column, 122, 84, 24 });
        addNumberBox ({ column, 150, 84, 24 }, id);
        column += 90;
    }
}

LCDEnvelopePageComp::~LCDEnvelopePageComp()
{
    envelopeEditor().removeListener (this);
}

void LCDEnvelopePageComp::sliderValueChanged (juce::Slider* slider)
{
    auto& editor = envelopeEditor();
    const auto v = slider->getValue();

    // Values are cast to int before the test: slope 1 selects the editor's slope, and any positive
    // legato or free value turns its button on.
    if (slider == &envSlopeValue.slider)
        editor.showSlope (static_cast<int> (v) == 1);
    else if (slider == &envLegatoValue.slider)
        editor.legatoButton->button.setToggleState (static_cast<int> (v) > 0, juce::dontSendNotification);
    else if (slider == &envFreeValue.slider)
        editor.freeButton->button.setToggleState (static_cast<int> (v) > 0, juce::dontSendNotification);
    else
        envelopeBoxChanged (slider);
}

void LCDEnvelopePageComp::envelopeBoxChanged (juce::Slider* box)
{
    auto& data = envelopeEditor().envelope.envelopData;
    const auto v = static_cast<float> (box->getValue());

    // Time boxes are turned into the editor's shares by `shareOfTime`; the sustain level passes
    // through unchanged.
    if (box == &attackBox->numberBox)
        data.attackTime = shareOfTime (v);
    else if (box == &decayBox->numberBox)
        data.decayTime = shareOfTime (v);
    else if (box == &sustainBox->numberBox)
        data.sustainLevel = v;
    else if (box == &sustainTimeBox->numberBox)
        data.sustainTime = sustainShareOf (sustainTimeBox->numberBox, v);
    else if (box == &releaseBox->numberBox)
        data.releaseTime = shareOfTime (v);
    else
        return;

    envelopeEditor().envelope.updateHandlePositions();
}

void LCDEnvelopePageComp::comboBoxChanged (juce::ComboBox* box)
{
    // The 1-based item id becomes the slider value: choosing "ADR - R" (id 3) sets the loop slider
    // to 3.
    if (box == &loopBox->comboBox)
        loopMode.slider.setValue (box->getSelectedId(), juce::sendNotificationSync);
}

void LCDEnvelopePageComp::onEnvelopDataChange (const EnvelopComp::EnvelopData& data)
{
    // Only the boxes whose value the editor's data no longer matches are
    // written: the others keep their exact values instead of coming back
    // through the curve's rounding.
    auto write = [] (LCDDisplayNumberBox* box, float shown, float wanted, float value) {
        // Exact float comparison: when the box's current value, mapped into the editor's terms,
        // already equals the editor's, nothing is written and no notification is sent.
        if (shown != wanted)
            box->numberBox.setValue (value, juce::sendNotificationSync);
    };

    auto boxValue = [] (LCDDisplayNumberBox* box) { return static_cast<float> (box->numberBox.getValue()); };

    write (attackBox, shareOfTime (boxValue (attackBox)), data.attackTime, timeOfShare (data.attackTime));
    write (decayBox, shareOfTime (boxValue (decayBox)), data.decayTime, timeOfShare (data.decayTime));
    // The sustain level is the same number in the box and the editor, so it needs no mapping.
    write (sustainBox, boxValue (sustainBox), data.sustainLevel, data.sustainLevel);
    write (releaseBox, shareOfTime (boxValue (releaseBox)), data.releaseTime, timeOfShare (data.releaseTime));
    auto& sustainTime = sustainTimeBox->numberBox;
    // The sustain time maps through the box's shown value, as `envelopeBoxChanged` does.
    write (sustainTimeBox, sustainShareOf (sustainTime, sustainTime.getValue()), data.sustainTime,
           static_cast<float> (sustainValueOfShare (sustainTime, data.sustainTime)));
}

void LCDEnvelopePageComp::onEnvelopSlopeChange (int exponential)
{
    // Writing the hidden slider synchronously updates its parameter before any refresh, and the
    // page, as the slider's listener, is called back through `sliderValueChanged`.
    envSlopeValue.slider.setValue (exponential, juce::sendNotificationSync);
}

void LCDEnvelopePageComp::onEnvelopLegatoStateChange (int on)
{
    envLegatoValue.slider.setValue (on, juce::sendNotificationSync);
}

void LCDEnvelopePageComp::onEnvelopFreeStateChange (int on)
{
    envFreeValue.slider.setValue (on, juce::sendNotificationSync);
}

void LCDEnvelopePageComp::updateUIFromEngine()
{
    const auto& e = envelopePrefix;
    auto& editor = envelopeEditor();

    const auto loop = processor.getFloatValue (e + "Loop");
    // Read without notification, so loading a value does not write it back to the parameter.
    loopMode.slider.setValue (loop, juce::dontSendNotification);
    // The loop value serves directly as the item id, matching `comboBoxChanged`.
    loopBox->comboBox.setSelectedId (static_cast<int> (loop), juce::dontSendNotification);

    const auto slope = processor.getFloatValue (e + "Slope");
    envSlopeValue.slider.setValue (slope, juce::dontSendNotification);
    editor.showSlope (static_cast<int> (slope) == 1);

    const auto legato = processor.getFloatValue (e + "Legato");
    envLegatoValue.slider.setValue (legato, juce::dontSendNotification);
    editor.legatoButton->button.setToggleState (static_cast<int> (legato) > 0, juce::dontSendNotification);

    const auto free = processor.getFloatValue (e + "Free");
    envFreeValue.slider.setValue (free, juce::dontSendNotification);
    editor.freeButton->button.setToggleState (static_cast<int> (free) > 0, juce::dontSendNotification);

    // Only the editor's data is written here; the number boxes already follow their parameters
    // through their attachments.
    auto& data = editor.envelope.envelopData;
    data.attackTime = shareOfTime (processor.getFloatValue (e + "Attack"));
    data.decayTime = shareOfTime (processor.getFloatValue (e + "Decay"));
    data.sustainLevel = processor.getFloatValue (e + "Sustain");
    data.releaseTime = shareOfTime (processor.getFloatValue (e + "Release"));
    // The sustain time uses the box's shown mapping, so the drawing agrees with the box's text.
    data.sustainTime = sustainShareOf (sustainTimeBox->numberBox, processor.getFloatValue (e + "Sustain Time"));
    // The handles are moved once, after all five values are set.
    editor.envelope.updateHandlePositions();
}
