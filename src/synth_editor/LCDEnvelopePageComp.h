#pragma once

#include "synth_editor/LCDDisplayComp.h"
#include "synth_editor/NewAdsrComp.h"

/** What the amplifier and filter pages share: an envelope shown twice, as the
    graphical editor and as number boxes (attack, decay, sustain level,
    sustain time, release), with its loop mode and its two velocity amounts.

    The page keeps the editor and the parameters in step both ways. Editor to
    parameters: a drag writes the boxes whose value the drag changed (times
    through `EnvelopeTimeMapping`; the sustain time as the seconds its box
    prints, a whole time unit being 1000 s), and the boxes' attachments write the
    parameters; the slope, legato and free switches and the loop box write
    their parameters through hidden sliders. Parameters to editor: every change
    of a box or hidden slider, and every refresh, rewrites the editor's data.

    All envelope parameters are named by `envelopePrefix` + their name: the
    amplifier's "Amp1 Attack", the filter's "Filter1 Env Attack". Message
    thread only. */
class LCDEnvelopePageComp : public LCDDisplayComp,
                            public NewAdsrComponent::Listener
{
public:
    ~LCDEnvelopePageComp() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void updateUIFromEngine() override;

    void onEnvelopDataChange (const EnvelopComp::EnvelopData& data) override;
    void onEnvelopSlopeChange (int exponential) override;
    void onEnvelopLegatoStateChange (int on) override;
    void onEnvelopFreeStateChange (int on) override;

    NewAdsrComponent& envelopeEditor() const { return adsrWidget->adsr; }

    LCDAdsrComponent* adsrWidget = nullptr;
    LCDDisplayNumberBox *attackBox = nullptr, *decayBox = nullptr, *sustainBox = nullptr,
                        *sustainTimeBox = nullptr, *releaseBox = nullptr;
    LCDDisplayComboBox* loopBox = nullptr;

    HiddenSlider loopMode { "loopMode" };
    HiddenSlider envSlopeValue { "_envSlopeValue" };
    HiddenSlider envLegatoValue { "_envLegatoValue" };
    HiddenSlider envFreeValue { "_envFreeValue" };

protected:
    LCDEnvelopePageComp (const juce::String& name, AnalogPluginProcessor& processor, const juce::String& envelopePrefix);

    /** "1" for a page whose name ends in "1", else "2": the LFO its
        modulation boxes follow. */
    juce::String lfoNumber() const { return pageName.endsWith ("1") ? "1" : "2"; }

    /** A modulation group below the envelope: a separator at `x`, the
        group's title, then one column 90 pixels wide per entry, each a name
        and a number box bound to its parameter. */
    void addModulationGroup (int x, const juce::String& title, int titleWidth,
                             std::initializer_list<std::pair<const char*, juce::String>> entries);

private:
    void envelopeBoxChanged (juce::Slider* box);

    const juce::String envelopePrefix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDEnvelopePageComp)
};
