/*
 * Checks the display page base and the concrete pages against PageFixture's processor: how a page
 * fits its design space into the display area, that presetChangedValue refreshes a page once per
 * change, that an off section's cover fills and blocks the page, that pages register and drop
 * their overlays, and that a loaded preset file reaches every page's widgets. Parameters go in
 * through setParameter, and queued notifications run through deliverPending or pumpUntil before
 * anything is checked.
 */
#include "PageFixture.h"

#include "synth_editor/LCDAmpComp.h"
#include "synth_editor/LCDFilterComp.h"
#include "synth_editor/LCDLfoComp.h"
#include "synth_editor/LCDOscComp.h"
#include "synth_editor/LCDVibratoUnisonComp.h"

#include "plugincore/editor/ExtendedCompMappingManager.h"
#include "platform/LinuxFolders.h"

using namespace displaytest;

namespace
{
/** A frame that counts its refreshes. */
struct CountingPage : LCDDisplayComp
{
    using LCDDisplayComp::LCDDisplayComp;
    // Counts instead of reading the engine, so a test can see how many refreshes a change caused.
    void updateUIFromEngine() override { ++refreshes; }
    int refreshes = 0;
};
} // namespace

TEST_F (PageFixture, TheFrameFitsTheDesignSpaceAndScalesItsWidgetsFromThePageOrigin)
{
    // A page named "Plain" has no on/off parameter, which the cover check at the end relies on.
    CountingPage page ("Plain", processor);
    auto widget = std::make_shared<LCDDisplayChildComp> ("w");
    widget->designBounds = { 10, 10, 20, 20 };
    page.childComps.push_back (widget);
    page.addAndMakeVisible (*widget);

    // Expected fit: 1000/500 = 2 and 500/200 = 2.5, and the smaller 2 is used on both axes; the
    // height left over, 500 − 400 = 100, is halved into the 50 offset. The widget's 10,10,20,20
    // doubled gives 20,20,40,40, with no offset added.
    page.designArea = { 0, 0, 500, 200 };
    page.displayArea = { 0, 0, 1000, 500 };
    page.setSize (300, 100);
    EXPECT_EQ (page.layoutScale, juce::Point<float> (2.0f, 2.0f));
    EXPECT_EQ (page.layoutOffset, juce::Point<float> (0.0f, 50.0f));
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (20, 20, 40, 40)) << "the centring offset is not added";

    // A resize with an empty display area must leave the last scale and the widget bounds as they
    // were.
    page.displayArea = {};
    page.setSize (310, 100);
    EXPECT_EQ (page.layoutScale, juce::Point<float> (2.0f, 2.0f)) << "an empty display area keeps the last fit";
    EXPECT_EQ (widget->getBounds(), juce::Rectangle<int> (20, 20, 40, 40));
    EXPECT_TRUE (page.disabledCover.getBounds().isEmpty()) << "a page without an on/off parameter stays enabled";
}

TEST_F (PageFixture, EveryAnnouncedChangeRefreshesThePageOnce)
{
    CountingPage page ("Plain", processor);
    // Runs whatever construction queued, so only the toggles below are counted.
    deliverPending();
    const auto before = page.refreshes;

    for (int n = 1; n <= 3; ++n)
    {
        // Flips the value on each pass: a juce::Value announces only a real change, so assigning
        // the same value again would refresh nothing.
        processor.presetChangedValue = ! static_cast<bool> (processor.presetChangedValue.getValue());
        deliverPending();
        EXPECT_EQ (page.refreshes, before + n);
    }
}

TEST_F (PageFixture, ASwitchedOffSectionDarkensAndBlocksThePageUntilSwitchedOn)
{
    setParameter ("Osc1 Enabled", 1.0f);
    LCDOscComp page ("Osc1", processor);
    layOut (page, 1.0f);
    // A spot where a widget lies at scale 1, used to see which component takes a click there.
    const juce::Point<int> onABox { 380, 45 };
    EXPECT_TRUE (page.disabledCover.getBounds().isEmpty());
    EXPECT_NE (page.getComponentAt (onABox), &page.disabledCover);

    setParameter ("Osc1 Enabled", 0.0f);
    EXPECT_EQ (page.disabledCover.getBounds(), page.getLocalBounds());
    EXPECT_EQ (page.getComponentAt (onABox), &page.disabledCover) << "clicks meant for the widgets land on the cover";
    // An alpha of 255 at a corner shows that the page still paints its display picture beneath the
    // cover.
    EXPECT_EQ (pixelOf (page, 5, 5).getAlpha(), 255) << "the display picture is still drawn";

    layOut (page, 2.0f);
    EXPECT_EQ (page.disabledCover.getBounds(), page.getLocalBounds()) << "a resize keeps the cover full-size";

    setParameter ("Osc1 Enabled", 1.0f);
    EXPECT_TRUE (page.disabledCover.getBounds().isEmpty()) << "switching on restores the page at once";
}

TEST_F (PageFixture, OverlaysGoWithTheirPagesAndLeaveNothingInTheRegistry)
{
    // Counted first, since other overlays may already be registered.
    const auto registeredBefore = ExtendedCompMappingManager::getInstance().overlayList.size();
    {
        LCDAmpComp amp ("Amp1", processor);
        LCDVibratoUnisonComp master ("Master", processor);
        // The two pages here add 13 and 15 overlays; leaving the scope must remove all 28.
        EXPECT_EQ (ExtendedCompMappingManager::getInstance().overlayList.size(), registeredBefore + 13 + 15);
    }
    EXPECT_EQ (ExtendedCompMappingManager::getInstance().overlayList.size(), registeredBefore);
}

TEST_F (PageFixture, APresetLoadRefreshesEveryPage)
{
    LCDAmpComp amp1 ("Amp1", processor);
    LCDFilterComp filter1 ("Filter1", processor);
    LCDFilterComp filter2 ("Filter2", processor);
    LCDOscComp osc1 ("Osc1", processor);
    LCDOscComp osc2 ("Osc2", processor);
    LCDLfoComp lfo ("LFO1", processor);
    LCDVibratoUnisonComp master ("Master", processor);
    // Laid out at scale 1 so every widget has bounds before the load.
    for (LCDDisplayComp* page : std::initializer_list<LCDDisplayComp*> { &amp1, &filter1, &filter2, &osc1, &osc2, &lfo, &master })
        layOut (*page, 1.0f);

    // A preset made from the current engine data with a few values changed.
    auto engineData = processor.getEngineDataAsXml();
    // The preset keeps the engine's current data and changes only attributes of CommonData.
    auto* common = engineData->getChildByName ("CommonData");
    ASSERT_NE (common, nullptr);
    const std::pair<const char*, const char*> changes[] = {
        { "Amp1Loop", "3" },
        { "Amp1Attack", "1000" },
        { "Amp1Slope", "0" },
        { "Filter1Mode", "4" },
        { "Filter1Drive", "7" },
        { "Filter2Enabled", "1" },
        { "Osc2Sub_Sync", "2" },
        { "Osc1PitchEnvInitial", "40" },
        { "LFO1Waveform", "5" },
        { "LFO2Retrig", "1" },
        { "LFO1Enabled", "1" },
        { "Voices", "12" },
        { "GlissandoMode", "1" },
        { "UnisonEnabled", "1" },
    };
    // An attribute that no longer exists fails here, rather than being added and ignored by the
    // load.
    for (const auto& [attribute, text] : changes)
    {
        ASSERT_TRUE (common->hasAttribute (attribute)) << attribute;
        common->setAttribute (attribute, text);
    }
    juce::XmlElement presetXml ("VelmoraAU");
    presetXml.addChildElement (engineData.release());
    const auto file = platform::sharedDocumentsFolder().getChildFile ("Refresh.Velmora");
    ASSERT_TRUE (presetXml.writeTo (file));

    processor.loadPreset (file.getFullPathName());
    // The load reaches the pages through queued messages; the voices box showing 12 marks it done,
    // waited for at most 2 s, and the checks below run either way.
    pumpUntil ([&] { return master.voicesBox->comboBox.getText() == "12"; }, 2000);

    EXPECT_EQ (amp1.loopBox->comboBox.getText(), "ADR - R");
    EXPECT_NEAR (amp1.envelopeEditor().envelope.envelopData.attackTime, 0.4432f, 1.0e-4f);
    EXPECT_FALSE (amp1.envelopeEditor().envelope.curved);
    EXPECT_EQ (filter1.slopeBox->comboBox.getText(), "12 dB") << "the band-pass of two and two poles";
    EXPECT_EQ (filter1.driveBox->comboBox.getText(), "Asym3");
    EXPECT_TRUE (filter2.disabledCover.getBounds().isEmpty()) << "the preset switched the second filter on";
    EXPECT_EQ (osc2.subSyncBox->comboBox.getText(), "Sync");
    EXPECT_TRUE (osc2.ratioBox->isVisible());
    EXPECT_FLOAT_EQ (osc1.pitchEnvelope().initialLevel, 0.2f);
    EXPECT_EQ (lfo.rows[0].picture->waveform.waveType, WaveformComponent::rampedNoise);
    EXPECT_TRUE (lfo.rows[1].retrigButton->button.getToggleState());
    EXPECT_TRUE (lfo.rows[0].section.cover.getBounds().isEmpty());
    EXPECT_EQ (master.voicesBox->comboBox.getText(), "12");
    EXPECT_EQ (master.glideModeBox->comboBox.getText(), "Prop");
    EXPECT_TRUE (master.unison.cover.getBounds().isEmpty());
    file.deleteFile();
}
