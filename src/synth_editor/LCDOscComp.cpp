/*
 * Builds an oscillator page and keeps its pitch-envelope editor and the Initial and Time boxes in
 * step. A change in the editor rewrites the boxes through onPitchEnvelopDataChange.
 * updateUIFromEngine rewrites the editor from the boxes unless a handle is held. The sub/sync
 * drop-down writes its parameter through a hidden slider and switches between two overlapping
 * label-and-box pairs. The page stays registered as the editor's listener until it is destroyed.
 */
#include "synth_editor/LCDOscComp.h"

#include "plugincore/processor/product/AnalogPluginProcessor.h"

namespace
{
// Initial box to level: box -100, 0 and 100 give -0.5, 0 and 0.5; box 50 gives 150 / 200 - 0.5 =
// 0.25. The next function undoes it.
float initialLevelOfBox (double value) { return (static_cast<float> (value) + 100.0f) / 200.0f - 0.5f; }
float boxOfInitialLevel (float level) { return (level + 0.5f) * 200.0f - 100.0f; }
// Time box to envelope time: box 25 gives 0.25, and the next function undoes it.
float envelopeTimeOfBox (double value) { return static_cast<float> (value) / 100.0f; }
float boxOfEnvelopeTime (float time) { return time * 100.0f; }
// The sub/sync box's id for "Sub"; any other id counts as sync.
constexpr int subId = 1;
} // namespace

LCDOscComp::LCDOscComp (const juce::String& name, AnalogPluginProcessor& owner) : LCDDisplayComp (name, owner)
{
    const auto p = pageName + " ";
    // Any page whose name does not start with "Osc1" uses LFO2 for its modulation boxes.
    const juce::String n = pageName.startsWith ("Osc1") ? "1" : "2";

    pitchEnvWidget = &place (std::make_shared<LCDPitchEnvComponent> ("Pitch Envelope"), { 38, 20, 300, 154 });

    addSeparator (2, { 365, 10, 5, 51 });
    addLabel ("Pitch Env Initial", { 371, 10, 176, 24 });
    initialBox = &addNumberBox ({ 371, 38, 84, 24 }, p + "Pitch Env Initial", "%");
    addSeparator (2, { 635, 10, 5, 51 });
    addLabel ("Time", { 641, 10, 84, 24 });
    timeBox = &addNumberBox ({ 641, 38, 84, 24 }, p + "Pitch Env Time", "%");

    addSeparator (3, { 365, 94, 5, 80 });
    addLabel ("Pitch Mod", { 371, 94, 176, 24 });
    addLabel ("LFO", { 371, 122, 84, 24 });
    addNumberBox ({ 371, 150, 84, 24 }, p + "Pitch Mod LFO" + n);
    addLabel ("Key", { 453, 122, 84, 24 });
    addNumberBox ({ 453, 150, 84, 24 }, p + "Pitch Mod Keyboard", "%");

    addSeparator (3, { 635, 94, 5, 80 });
    addLabel ("Pluse Width", { 641, 94, 176, 24 });
    addLabel ("Width", { 641, 122, 84, 24 });
    addNumberBox ({ 641, 150, 84, 24 }, p + "Pulse Width", "%");
    addLabel ("LFO", { 731, 122, 84, 24 });
    addNumberBox ({ 731, 150, 84, 24 }, p + "Pulse Width LFO" + n);

    addSeparator (3, { 905, 94, 5, 80 });
    addLabel ("Sub/Sync", { 911, 94, 176, 24 });
    addLabel ("Mode", { 911, 122, 84, 24 });
    subSyncBox = &addComboBox ({ 911, 150, 70, 24 }, { "Sub", "Sync" }, 0, subSyncMode, p + "Sub_Sync");

    // The ratio and level pairs share one place; only one is ever shown.
    ratioLabel = &addLabel ("Ratio", { 1001, 122, 84, 24 });
    ratioBox = &addNumberBox ({ 1001, 150, 84, 24 }, p + "Sync Ratio", "%");
    levelLabel = &addLabel ("Level", { 1001, 122, 84, 24 });
    levelBox = &addNumberBox ({ 1001, 150, 84, 24 }, p + "Sub Level", "%");

    applySubSyncVisibility (subSyncBox->comboBox.getSelectedId());

    // The check keeps the page from being added to the editor's listeners twice.
    if (! pitchEnvelope().hasListener (this))
        pitchEnvelope().addListener (this);
}

LCDOscComp::~LCDOscComp()
{
    pitchEnvelope().removeListener (this);
}

void LCDOscComp::applySubSyncVisibility (int selectedId)
{
    const bool sub = selectedId == subId;
    ratioLabel->setVisible (! sub);
    ratioBox->setVisible (! sub);
    levelLabel->setVisible (sub);
    levelBox->setVisible (sub);
}

void LCDOscComp::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &subSyncBox->comboBox)
        return;

    subSyncMode.slider.setValue (box->getSelectedId(), juce::sendNotificationSync);
    applySubSyncVisibility (box->getSelectedId());
}

void LCDOscComp::onPitchEnvelopDataChange (NewPitchEnvComponent* editor)
{
    // A null editor is ignored. Otherwise an editor level of 0.25 sets the Initial box to 50, and
    // a time of 0.4 sets the Time box to 40.
    if (editor == nullptr)
        return;

    // A box is written only when the editor's value differs from the box's
    // own, so the other box keeps its exact value.
    if (initialLevelOfBox (initialBox->numberBox.getValue()) != editor->initialLevel)
        initialBox->numberBox.setValue (boxOfInitialLevel (editor->initialLevel), juce::sendNotificationSync);
    if (envelopeTimeOfBox (timeBox->numberBox.getValue()) != editor->envelopeTime)
        timeBox->numberBox.setValue (boxOfEnvelopeTime (editor->envelopeTime), juce::sendNotificationSync);
}

void LCDOscComp::updateUIFromEngine()
{
    const auto subSync = processor.getFloatValue (pageName + " Sub_Sync");
    subSyncMode.slider.setValue (subSync, juce::dontSendNotification);
    subSyncBox->comboBox.setSelectedId (static_cast<int> (subSync), juce::dontSendNotification);
    applySubSyncVisibility (static_cast<int> (subSync));

    auto& editor = pitchEnvelope();
    // While the mouse holds a handle, the editor keeps its own values, so a refresh during a drag
    // does not move the handle back.
    if (editor.mouseHeld)
        return;

    // The editor is set from the boxes, not from the processor, and its handles are then moved to
    // match.
    editor.envelopeTime = envelopeTimeOfBox (timeBox->numberBox.getValue());
    editor.initialLevel = initialLevelOfBox (initialBox->numberBox.getValue());
    editor.updateHandlePositions();
}
