#pragma once

#include "preset_handling/store/KRPresetHandler.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace browsertest
{
using testsupport::pumpUntil;

/** A preset store over the scratch library whose processor side records what
    it is asked to do. A load inverts the preset-changed value, as the
    processor's does, and one whose file is not there loads nothing. */
class RecordingStore : public KRPresetHandler
{
public:
    void showPresetBrowser (bool show) override { browserRequests.add (show); }
    void showSavePresetDailog() override { ++saveDialogRequests; }
    void savePreset (const preset&) override { ++saveRequests; }
    void overwritePreset() override { ++overwriteRequests; }
    void loadPreset (const juce::String& filePath) override;
    std::unique_ptr<juce::XmlElement> getEngineDataAsXml() override { return nullptr; }
    void loadEngineDataFromXml (juce::XmlElement*) override {}
    void loadDefaultPreset (const juce::String&) override {}

    juce::String lastLoaded() const { return loadedFiles[loadedFiles.size() - 1]; }

    juce::StringArray loadedFiles;
    juce::Array<bool> browserRequests;
    int saveDialogRequests = 0, saveRequests = 0, overwriteRequests = 0;
};

/** The scratch library every browser test starts from, written into the
    test's scratch folders (the test main points HOME and the XDG folders
    there):

    | list     | presets (types; genres; styles; characteristics; designer)        |
    |----------|------------------------------------------------------------------|
    | factory  | "Alpha Pad" (Pad; Ambient; Warm; Analogue; Halvorn)              |
    |          | "Bass One" (Bass; Techno; Dark; Analogue; Halvorn)               |
    |          | "Lead Saw" (Lead; Trance; Bright; -; Ada)                         |
    |          | "Shared" (Keys; Pop; -; -; Halvorn)                               |
    | "User"   | "Mine" (Pad; Techno; Warm; -; Me), "Shared" (Keys; Pop; -; -; Me) |
    | "Live"   | "Drone" and "drone" (Pad; Ambient; Dark; -; Me), "Stage" (Lead)  |
    | "Other"  | "Solo" (Lead; Rock; -; -; Me)                                     |

    Favourites: "Bass One" (factory) and "Mine" in "User". */
struct ScratchLibrary
{
    /** Empties the scratch data and configuration folders and writes the
        library above. */
    static void write();

    /** Empties the scratch folders only. */
    static void reset();

    static juce::File resources();
    static juce::File factoryFolder();
    static juce::File userPresets();
    static juce::File applicationFolder();

    /** A preset file with an "Info" element of the given attributes. */
    static juce::File writePreset (const juce::File& file, const juce::String& types, const juce::String& genres = {},
                                   const juce::String& styles = {}, const juce::String& characteristics = {},
                                   const juce::String& designer = "Me");

    /** Every file below `folder`, as paths relative to it, sorted. */
    static juce::StringArray listing (const juce::File& folder);
};

/** A fresh scratch library and a store that has scanned it. */
struct BrowserTest : ::testing::Test
{
    void SetUp() override;

    /** True when there is a display to put real windows (dialogs, menus) on. */
    static bool hasDisplay();

    /** A left click on `component` at `position`, through the framework's
        mouse handling (no display needed). */
    static void click (juce::Component& component, juce::Point<int> position, bool rightButton = false);

    /** Puts `window` on the screen and makes it the active window, so the
        process counts as the foreground one (pop-up menus close at once in a
        process that is not). */
    static void putOnScreen (juce::Component& window);

    /** The escape key pressed in `window`. */
    static void pressEscape (juce::Component& window) { window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }

    /** The dialog window currently on screen, if any. */
    static juce::DialogWindow* openDialog();

    std::unique_ptr<RecordingStore> store;
};
} // namespace browsertest
