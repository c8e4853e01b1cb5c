// Writes the fuzz targets' seed corpora: files the program itself makes, one
// folder per target. Usage: velmora_fuzz_seeds <folder>

#include "FuzzEnvironment.h"

#include "analog_engine/AnalogParameterIndex.h"
#include "plugincore/processor/product/AnalogPluginProcessor.h"
#include "preset_handling/store/KRPresetHandler.h"
#include "standalone_plugin/SettingsFile.h"

#include <iostream>

namespace
{
void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    const auto file = folder.getChildFile (name);

    if (! folder.createDirectory() || ! file.replaceWithData (data, size))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        std::exit (1);
    }
}

void write (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    write (folder, name, bytes.getData(), bytes.getSize());
}

/** A sound with a learned controller, a macro and an edited range, so every
    tree the readers know is in the seeds. */
void shapeSound (AnalogPluginProcessor& p)
{
    p.midiMap.midiAssignments = { { 1, 74, "Filter1 Frequency" }, { 2, 7, "Master Volume" } };
    p.midiMap.rewriteTrees();
    p.macroMap.setMacroGroup ("Amp1 Attack", {}, false, p.macroMap.macroGroups[0]);
    p.parameterMap.parameterRanges[3].macroMin = 0.25f;
    p.synthEngine.setParameterUnmapped (AnalogParam::filter1Frequency, 0.3f);
    p.updateUIFromEngine();
}

juce::MemoryBlock stateOf (AnalogPluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Engine operation lists in the engine fuzzer's format: op, then its bytes. */
juce::MemoryBlock engineScript (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (auto b : bytes)
        block.append (&b, 1);
    return block;
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: velmora_fuzz_seeds <folder>\n";
        return 2;
    }

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    fuzzing::initialise();
    auto& p = fuzzing::processor();

    // Plug-in state: as fresh, and with every tree filled.
    write (out.getChildFile ("plugin_state"), "fresh.state", stateOf (p));
    shapeSound (p);
    const auto shaped = stateOf (p);
    write (out.getChildFile ("plugin_state"), "shaped.state", shaped);

    // The same document without its framing, for the engine data and maps.
    write (out.getChildFile ("engine_data"), "shaped.xml", juce::addBytesToPointer (shaped.getData(), 8), shaped.getSize() - 9);

    // A preset file as the save dialog writes it.
    preset record;
    record.name = "Seed";
    record.bank = "User";
    record.genres = "Funk|Pop|";
    p.savePreset (record);
    juce::MemoryBlock presetBytes;
    KRPresetHandler::getPresetsFolder().getChildFile ("User/Seed.Velmora").loadFileAsData (presetBytes);
    write (out.getChildFile ("preset_file"), "Seed.Velmora", presetBytes);

    // A settings file with every key the program keeps.
    {
        const auto file = fuzzing::scratchFolder().getChildFile ("seed.settings");
        {
            standalone::SettingsFile settings (file, 0);
            settings.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\" audioDeviceRate=\"48000.0\"/>");
            settings.setValue ("shouldMuteInput", true);
            settings.setValue ("filterState", shaped.toBase64Encoding());
            settings.setValue ("windowX", 120);
            settings.setValue ("windowY", 80);
        }
        juce::MemoryBlock settingsBytes;
        file.loadFileAsData (settingsBytes);
        write (out.getChildFile ("settings_file"), "Velmora.settings", settingsBytes);
    }

    // Damaged ones: a device set-up mixing text and elements (an element with
    // children right after text), as the value's element and as its text.
    for (const bool asElement : { true, false })
    {
        const juce::String mixed ("<DEVICESETUP deviceType=\"ALSA\">text<A><B/></A>tail<MIDIINPUT name=\"x\"/></DEVICESETUP>");
        juce::XmlElement document ("PROPERTIES");
        auto* value = document.createNewChildElement ("VALUE");
        value->setAttribute ("name", "audioSetup");

        if (asElement)
            value->addChildElement (juce::parseXML (mixed).release());
        else
            value->setAttribute ("val", mixed);

        const auto text = document.toString();
        write (out.getChildFile ("settings_file"), asElement ? "mixed-element.settings" : "mixed-text.settings",
               text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Engine: a chord with a filter sweep over odd call sizes; a rate change
    // between notes; a reset while notes sound.
    write (out.getChildFile ("engine"), "chord.ops",
           engineScript ({ 1, 0, 60, 100, 1, 0, 64, 90, 1, 0, 67, 80, 3, 0, 64, 0, AnalogParam::filter1Frequency, 0x20, 0,
                           3, 0x01, 0xff, 0, AnalogParam::filter1Frequency, 0xf0, 0, 3, 0, 1, 2, 0, 64, 3, 0x10, 0 }));
    write (out.getChildFile ("engine"), "rates.ops",
           engineScript ({ 1, 3, 40, 127, 3, 0, 200, 4, 6, 3, 0, 33, 4, 0, 3, 2, 0, 5, 3, 0, 100, 2, 3, 40, 3, 0, 31 }));

    std::cout << "seeds written to " << out.getFullPathName() << "\n";
    return 0;
}
