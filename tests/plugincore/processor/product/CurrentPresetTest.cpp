// Which preset the processor names for the sound it plays, and so which file
// the preset menu's "Save" writes: never one the player did not load or save.

#include "AnalogProcessorFixture.h"

#include "analog_engine/AnalogParameterIndex.h"

#include <functional>
#include <map>
#include <vector>

using processortest::AnalogProcessorFixture;
using processortest::userPresetsFolder;

namespace
{
using Sound = std::vector<float>;

Sound soundOf (AnalogPluginProcessor& p)
{
    Sound values;
    for (int i = 0; i < p.synthEngine.getNumParams(); ++i)
        values.push_back (p.synthEngine.getParamByIndex (i).value);
    return values;
}

/** Every file below the user presets folder with its content. */
std::map<juce::String, juce::String> userFiles()
{
    std::map<juce::String, juce::String> files;
    for (const auto& file : userPresetsFolder().findChildFiles (juce::File::findFiles, true))
        files[file.getRelativePathFrom (userPresetsFolder())] = file.loadFileAsString();
    return files;
}

struct CurrentPreset : AnalogProcessorFixture
{
    /** Saves the sound playing, with `volume` as its mark, as user preset
        `name` in `bank`. */
    static void saveAs (AnalogPluginProcessor& p, float volume, const juce::String& name, const juce::String& bank)
    {
        p.synthEngine.setParameterValue (AnalogParam::masterVolume, volume);
        preset record;
        record.name = name;
        record.bank = bank;
        p.savePreset (record);
        ASSERT_TRUE (p.lastPresetWrite.wasOk()) << p.lastPresetWrite.getErrorMessage();
    }

    static void select (AnalogPluginProcessor& p, const juce::String& name, const juce::String& bank)
    {
        p.selectPreset (-1.0f, name, bank);
        ASSERT_EQ (p.getPresetName(), name);
    }

    /** The player's edit: the sound is no longer any file's. */
    static void edit (AnalogPluginProcessor& p, float volume)
    {
        p.synthEngine.setParameterValue (AnalogParam::masterVolume, volume);
        p.presetModified = true;
    }

    /** A restart: a new processor over the library as the disk now holds
        it, given the state `p` saved. */
    static std::unique_ptr<AnalogPluginProcessor> restart (AnalogPluginProcessor& p, bool stateWithoutTheBank = false)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);

        // As the version before the bank was recorded saved it.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()); stateWithoutTheBank && xml != nullptr)
        {
            for (auto* part : xml->getChildIterator())
                if (auto* info = part->getChildByName ("PresetInfo"))
                    info->removeAttribute ("presetBank");

            juce::AudioProcessor::copyXmlToBinary (*xml, state);
        }

        auto next = createAnalogPluginProcessor();
        next->setStateInformation (state.getData(), (int) state.getSize());
        next->handleAsyncUpdate();
        return next;
    }

    static void programChange (AnalogPluginProcessor& p, int program)
    {
        p.prepareToPlay (44100.0, 32);
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
        p.processBlock (buffer, midi);
        p.handleAudioThreadRequests();
    }
};
} // namespace

TEST_F (CurrentPreset, ARoadThatFindsNoPresetNamesNoneAndSaveWritesIntoNoOtherPresetsFile)
{
    struct Road
    {
        const char* what;
        // Leads the processor (or the one after a restart) from the library
        // below to the point where the player presses "Save"; says which
        // sound should be playing then (empty: whatever the road loaded).
        std::function<std::unique_ptr<AnalogPluginProcessor> (AnalogPluginProcessor&, Sound&)> road;
        const char* named;
        const char* namedBank;
    };

    const auto userBravo = userPresetsFolder().getChildFile ("User/Bravo.Velmora");

    const Road roads[] = {
        { "a program change past the library's end",
          [] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Alpha", {});
              edit (p, -7.0f);
              kept = soundOf (p);
              programChange (p, 99);
              return nullptr;
          },
          "", "" },
        { "favourites-only stepping onto a favourite whose preset is gone",
          [] (AnalogPluginProcessor& p, Sound&) {
              for (const auto* name : { "Alpha", "Gone", "Beta" })
                  p.AddToFavourites (name, {});
              p.favouritesOnly = true;
              select (p, "Alpha", {});
              p.stepThroughPresets (+1);
              return nullptr;
          },
          "Beta", "" },
        { "a restart after the current preset's file was deleted",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Bravo", "User");
              edit (p, -7.0f);
              kept = soundOf (p);
              userBravo.deleteFile();
              return restart (p);
          },
          "", "" },
        { "a restart after the current preset's file was renamed",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Bravo", "User");
              kept = soundOf (p);
              userBravo.moveFileTo (userBravo.getSiblingFile ("Bravo 2.Velmora"));
              return restart (p);
          },
          "", "" },
        { "a restart after the current preset's file was deleted, its name still in another bank",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              saveAs (p, -4.0f, "Bravo", "Live");
              select (p, "Bravo", "User");
              kept = soundOf (p);
              userBravo.deleteFile();
              return restart (p);
          },
          "", "" },
        { "a restart of a state saved without the bank, after the current preset's file was deleted, its name still in two other banks",
          [userBravo] (AnalogPluginProcessor& p, Sound& kept) {
              saveAs (p, -4.0f, "Bravo", "Live");
              saveAs (p, -5.0f, "Bravo", "Drums");
              select (p, "Bravo", "User");
              kept = soundOf (p);
              userBravo.deleteFile();
              return restart (p, true);
          },
          "", "" },
        { "a restart after the current factory preset's file was removed",
          [] (AnalogPluginProcessor& p, Sound& kept) {
              select (p, "Beta", {});
              edit (p, -7.0f);
              kept = soundOf (p);
              processortest::factoryFolder().getChildFile ("Beta.Velmora").deleteFile();
              return restart (p);
          },
          "", "" },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.what);

        // Bravo first: a restart without it numbers "My Pad" where Bravo was.
        auto first = make ({ "Alpha", "Beta" });
        first->handleAsyncUpdate(); // the default preset is not in this library
        saveAs (*first, -2.0f, "Bravo", "User");
        saveAs (*first, -3.0f, "My Pad", "User");

        Sound kept;
        auto next = r.road (*first, kept);
        auto& p = next != nullptr ? *next : *first;

        EXPECT_EQ (p.getPresetName(), r.named);
        EXPECT_EQ (p.getPresetBank(), r.namedBank);
        EXPECT_EQ (p.hasCurrentPreset(), juce::String (r.named).isNotEmpty());
        EXPECT_FALSE (p.currentPresetIsSavedUserPreset());
        if (! kept.empty())
        {
            EXPECT_EQ (soundOf (p), kept) << "the sound is left as it is";
        }

        edit (p, -11.0f);
        const auto filesBefore = userFiles();
        p.performPresetMenuChoice (KRPresetHandler::saveItem, p.factoryPresetNames.size());
        EXPECT_EQ (userFiles(), filesBefore) << "Save wrote the sound into another preset's file";
    }
}

TEST_F (CurrentPreset, SaveStillOverwritesThePresetLastLoadedAndTheOneFoundAgainAfterARestart)
{
    auto first = make ({ "Alpha", "Beta" });
    first->handleAsyncUpdate();
    saveAs (*first, -2.0f, "Bravo", "User");
    saveAs (*first, -3.0f, "My Pad", "User");
    select (*first, "Bravo", "User");
    edit (*first, -9.0f);

    auto next = restart (*first);
    ASSERT_EQ (next->getPresetName(), "Bravo");
    ASSERT_EQ (next->getPresetBank(), "User");
    ASSERT_TRUE (next->currentPresetIsSavedUserPreset());

    const auto myPad = userPresetsFolder().getChildFile ("User/My Pad.Velmora").loadFileAsString();
    next->performPresetMenuChoice (KRPresetHandler::saveItem, next->factoryPresetNames.size());

    EXPECT_TRUE (next->lastPresetWrite.wasOk());
    EXPECT_EQ (userPresetsFolder().getChildFile ("User/My Pad.Velmora").loadFileAsString(), myPad);
    const auto bravo = juce::parseXML (userPresetsFolder().getChildFile ("User/Bravo.Velmora"));
    ASSERT_NE (bravo, nullptr);
    EXPECT_EQ (bravo->getChildByName ("EngineData")->getChildByName ("CommonData")->getDoubleAttribute ("MasterVolume"), -9.0);
}
