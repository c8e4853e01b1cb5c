#pragma once

#include "synth_editor/EnvelopComp.h"
#include "synth_editor/LCDDisplayButton.h"
#include "synth_editor/LCDDisplayCompLookAndFeel.h"
#include "synth_editor/LCDDisplayLabel.h"

#include <memory>

/** The envelope editor of the amplifier and filter pages: a row of controls
    (slope LIN or EXP, a legato switch, a free-run switch) above the envelope
    drawing `EnvelopComp`. It reports every change to its listeners, the pages,
    which turn it into parameter values; the pages in turn write the drawing's
    data and the switches (without notification) when parameters change.

    The row scales with `rowScale` (the page's scale), and the drawing starts
    below it: 35 design pixels from the top, scaled the same way. Message
    thread only. */
class NewAdsrComponent : public juce::Component,
                         public juce::Button::Listener,
                         public EnvelopComp::Listener
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void onEnvelopDataChange (const EnvelopComp::EnvelopData& data) = 0;
        virtual void onEnvelopSlopeChange (int exponential) = 0; ///< 1 EXP, 0 LIN
        virtual void onEnvelopLegatoStateChange (int on) = 0;
        virtual void onEnvelopFreeStateChange (int on) = 0;
    };

    NewAdsrComponent();
    ~NewAdsrComponent() override;

    /** Adds `listener` unless it is null or already there. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Shows the slope without telling anyone: the EXP or LIN switch, and a
        curved or straight drawing. */
    void showSlope (bool exponential);

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void onEnvelopDataChange (EnvelopComp* editor) override;

    /** The row's height at the design size. */
    static constexpr float rowHeight = 35.0f;

    /** The radio group of the LIN and EXP switches. */
    static constexpr int slopeRadioGroup = 121314;

    int exponentialSlope = 1;
    EnvelopComp envelope;

    std::shared_ptr<LCDDisplayLabel> slopeLabel;
    std::shared_ptr<LCDDisplayButton> linButton, expButton, legatoButton;
    std::shared_ptr<LCDDisplayLabel> legatoLabel;
    std::shared_ptr<LCDDisplayButton> freeButton;
    std::shared_ptr<LCDDisplayLabel> freeLabel;

    juce::Point<float> rowScale { 1.0f, 1.0f };
    LCDDisplayCompLookAndFeel lcdLookAndFeel;

private:
    /** The row widgets, in the order they are laid out. */
    std::vector<LCDDisplayChildComp*> rowWidgets() const;

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewAdsrComponent)
};

/** The display widget that holds the envelope editor on the amplifier and
    filter pages; it hands the page's scale to the editor's row. */
class LCDAdsrComponent : public LCDDisplayChildComp
{
public:
    explicit LCDAdsrComponent (const juce::String& name) : LCDDisplayChildComp (name)
    {
        addAndMakeVisible (adsr);
    }

    void setFloatBounds (float offsetX, float offsetY, float scaleX, float scaleY) override
    {
        adsr.rowScale = { scaleX, scaleY };
        LCDDisplayChildComp::setFloatBounds (offsetX, offsetY, scaleX, scaleY);
    }

    void resized() override { adsr.setBounds (getLocalBounds()); }

    NewAdsrComponent adsr;
};
