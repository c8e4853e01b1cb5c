/*
 * Supports the browser tests with three pieces: a preset store whose processor side only records
 * requests, a writer for a fixed scratch library of preset files plus a favourites file, and
 * helpers that click, show windows and find dialogs. BrowserTest::SetUp writes the library before
 * it makes the store and has it scan, so every test starts from the same files.
 * ScratchLibrary::write calls reset first, which empties the folders and sets the shared locator's
 * folder names before any path is built. Every folder getter is derived from the platform folders,
 * so the files follow wherever those point.
 */
#include "BrowserFixture.h"

#include "platform/LinuxFolders.h"
#include "folders/PluginUtilis.h"
#include "rui_components/KeysRule.h"
#include "support/ActiveWindow.h"
#include "support/MouseEvents.h"
#include "support/ScratchFolders.h"

namespace browsertest
{
void RecordingStore::loadPreset (const juce::String& filePath)
{
    // Each request is recorded, even one for a missing file, so loadedFiles counts attempts and
    // lastLoaded reads its final entry.
    loadedFiles.add (filePath);

    // As the processor's load: with no file there is nothing to load.
    if (filePath.isEmpty() || ! juce::File (filePath).existsAsFile())
        presetCouldNotBeLoaded (filePath);
    else
        presetModified = false;

    // A juce::Value notifies its listeners only when its value changes, so flipping it makes every
    // load reach them, even a second load of the same file.
    presetChangedValue = ! (bool) presetChangedValue.getValue();
}

//==============================================================================
void ScratchLibrary::reset()
{
    // ASSERT_TRUE returns from this void function on failure, so the locator is left untouched if
    // the folders could not be emptied.
    ASSERT_TRUE (testsupport::emptyScratchFolders());

    // The locator is a singleton, so these names persist from one test into the next.
    auto& locator = PluginUtilis::Singleton::getInstance();
    locator.companyFolder = "Halvorn";
    locator.productFolder = "Velmora";
}

void ScratchLibrary::write()
{
    reset();

    const auto factory = factoryFolder();
    // writePreset marks each of these "Factory" because it checks whether the file lies below
    // factoryFolder().
    writePreset (factory.getChildFile ("Alpha Pad.Velmora"), "Pad", "Ambient|", "Warm|", "Analogue|", "Halvorn");
    writePreset (factory.getChildFile ("Bass One.Velmora"), "Bass", "Techno|", "Dark|", "Analogue|", "Halvorn");
    writePreset (factory.getChildFile ("Lead Saw.Velmora"), "Lead", "Trance|", "Bright|", {}, "Ada");
    writePreset (factory.getChildFile ("Shared.Velmora"), "Keys", "Pop|", {}, {}, "Halvorn");

    const auto user = userPresets();
    writePreset (user.getChildFile ("User/Mine.Velmora"), "Pad", "Techno|", "Warm|");
    // "Shared" also exists in the factory list, and "Drone" and "drone" below differ only in case,
    // so both lists hold names that collide.
    writePreset (user.getChildFile ("User/Shared.Velmora"), "Keys", "Pop|");
    writePreset (user.getChildFile ("Live/Drone.Velmora"), "Pad", "Ambient|", "Dark|");
    writePreset (user.getChildFile ("Live/drone.Velmora"), "Pad", "Ambient|", "Dark|");
    writePreset (user.getChildFile ("Live/Stage.Velmora"), "Lead");
    writePreset (user.getChildFile ("Other/Solo.Velmora"), "Lead", "Rock|");

    // Each favourites entry is "name|bank;", and factory presets have an empty bank: "Bass One|"
    // is the factory preset and "Mine|User" is the user one.
    const auto favourites = applicationFolder().getChildFile ("Presets/Favorites");
    favourites.getParentDirectory().createDirectory();
    favourites.replaceWithText ("Bass One|;Mine|User;");
}

juce::File ScratchLibrary::resources()
{
    return platform::sharedDocumentsFolder().getChildFile ("Halvorn/Velmora/Resources");
}

juce::File ScratchLibrary::factoryFolder()
{
    return resources().getChildFile ("Presets/Factory");
}

juce::File ScratchLibrary::userPresets()
{
    return platform::userLibraryFolder().getChildFile ("Audio/Presets/Halvorn/Velmora/Resources/Presets");
}

juce::File ScratchLibrary::applicationFolder()
{
    return platform::userApplicationSupportFolder().getChildFile ("Halvorn/Velmora");
}

juce::File ScratchLibrary::writePreset (const juce::File& file, const juce::String& types, const juce::String& genres,
                                        const juce::String& styles, const juce::String& characteristics,
                                        const juce::String& designer)
{
    juce::XmlElement root ("VelmoraAU");
    auto* info = root.createNewChildElement ("Info");
    // The category comes from where the file is written, not from a parameter, so a caller cannot
    // write a factory preset into a user bank.
    info->setAttribute ("Category", file.isAChildOf (factoryFolder()) ? "Factory" : "User");
    info->setAttribute ("Styles", styles);
    info->setAttribute ("Characteristics", characteristics);
    info->setAttribute ("Genres", genres);
    info->setAttribute ("Types", types);
    info->setAttribute ("Designer", designer);
    info->setAttribute ("Description", "About " + file.getFileNameWithoutExtension());
    root.createNewChildElement ("EngineData");

    // Bank subfolders such as "Live" are created on demand. A failed write is only an EXPECT, so
    // the test goes on and reports the path.
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (root.toString())) << file.getFullPathName();
    return file;
}

juce::StringArray ScratchLibrary::listing (const juce::File& folder)
{
    juce::StringArray paths;

    // The listing is recursive, takes directories as well as files, and skips hidden entries.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        paths.add (entry.getFile().getRelativePathFrom (folder));

    // The sort is case-sensitive, so "Drone" and "drone" stay as two distinct entries in a fixed
    // order.
    paths.sort (false);
    return paths;
}

//==============================================================================
void BrowserTest::SetUp()
{
    ScratchLibrary::write();
    store = std::make_unique<RecordingStore>();
    store->initializePresetsInfo();
}

bool BrowserTest::hasDisplay()
{
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

void BrowserTest::click (juce::Component& component, juce::Point<int> position, bool rightButton)
{
    const auto at = position.toFloat();
    const auto button = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    // This calls mouseDown and mouseUp directly, bypassing the window peer, so the keyboard focus
    // does not move as it would for a real press. The up event carries no button modifiers.
    component.mouseDown (testsupport::mouseEventAt (component, at, button));
    component.mouseUp (testsupport::mouseEventAt (component, at, {}));
}

void BrowserTest::putOnScreen (juce::Component& window)
{
    // As the program's window: it keeps the rule for the keys and takes those
    // its activation hands over itself, so no text field gets them unasked.
    KeysRule::keepOver (window);
    window.setWantsKeyboardFocus (true);
    window.addToDesktop (0);
    window.setVisible (true);
    EXPECT_TRUE (testsupport::activateWindow (window)) << "the window never became the active one";
    testsupport::deliverPending();
}

juce::DialogWindow* BrowserTest::openDialog()
{
    // The search runs from the last desktop index down and returns the first dialog it meets, or
    // nullptr if there is none.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return window;

    return nullptr;
}
} // namespace browsertest
